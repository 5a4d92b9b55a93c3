// The standalone program's application: JUCE's own standalone application (its window, devices
// and state handling are unchanged), with its settings file read by StandaloneSettings instead of
// juce::PropertiesFile, so that no byte of that file reaches juce::XmlDocument. The standalone
// target is built with JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP (CMakeLists.txt), which makes JUCE's
// wrapper ask for this application.

#include <juce_core/system/juce_TargetPlatform.h>

#if JucePlugin_Build_Standalone

#include "editor/StandaloneSettings.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
    class TalvOskaStandaloneApp : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override              { return juce::CharPointer_UTF8 (JucePlugin_Name); }
        const juce::String getApplicationVersion() override           { return JucePlugin_VersionString; }
        bool moreThanOneInstanceAllowed() override                    { return true; }
        void anotherInstanceStarted (const juce::String&) override    {}

        void initialise (const juce::String&) override
        {
            settings = std::make_unique<StandaloneSettings>();
            mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
                getApplicationName(),
                juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                settings.get(), false);
            mainWindow->setVisible (true);
        }

        void shutdown() override
        {
            mainWindow = nullptr;
            settings = nullptr;
        }

        void systemRequestedQuit() override
        {
            if (mainWindow != nullptr)
                mainWindow->pluginHolder->savePluginState();

            if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            {
                juce::Timer::callAfterDelay (100, []
                {
                    if (auto* app = juce::JUCEApplicationBase::getInstance())
                        app->systemRequestedQuit();
                });
            }
            else
            {
                quit();
            }
        }

    private:
        std::unique_ptr<StandaloneSettings> settings;
        std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    };
}

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new TalvOskaStandaloneApp(); }

#endif
