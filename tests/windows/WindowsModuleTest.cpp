// The version resource of the Windows VST3 module, read the way Explorer reads it.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace
{
    // The VST3 is a bundle folder; the DLL that holds the version resource lies inside it, under
    // the folder for its architecture.
    juce::File windowsModule()
    {
        return juce::File (TALV_OSKA_VST3_PATH).getChildFile ("Contents/x86_64-win/TALV OSKA.vst3");
    }

    // One text of the version resource's first string table, as Explorer shows it.
    juce::String versionText (const std::vector<char>& info, const juce::String& key)
    {
        // Mirrors one entry of the resource's translation list: two 16-bit words, language first.
        struct Translation { WORD language, codePage; };
        Translation* translations = nullptr;
        UINT size = 0;
        auto* data = const_cast<char*> (info.data());
        // The size comes back in bytes, so this makes sure that one whole entry is there before
        // translations[0] is read.
        if (! VerQueryValueW (data, L"\\VarFileInfo\\Translation", reinterpret_cast<void**> (&translations), &size)
            || size < sizeof (Translation))
            return "<no translation>";

        const auto path = "\\StringFileInfo\\"
                        + juce::String::toHexString ((int) translations[0].language).paddedLeft ('0', 4)
                        + juce::String::toHexString ((int) translations[0].codePage).paddedLeft ('0', 4)
                        + "\\" + key;
        wchar_t* text = nullptr;
        if (! VerQueryValueW (data, path.toWideCharPointer(), reinterpret_cast<void**> (&text), &size) || text == nullptr)
            return "<missing>";
        // The text found points into info's buffer; the returned String holds its own copy. The
        // cast works because wchar_t is 16 bits wide on Windows.
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (text)));
    }
}

TEST (WindowsModule, VersionResource)
{
    const auto path = windowsModule().getFullPathName();
    ASSERT_TRUE (windowsModule().existsAsFile()) << path;

    DWORD ignored = 0;
    // A size of 0 means failure, so the check below must pass before the buffer is allocated and
    // filled.
    const auto size = GetFileVersionInfoSizeW (path.toWideCharPointer(), &ignored);
    ASSERT_GT (size, 0u) << "no version resource in " << path;
    std::vector<char> info (size);
    ASSERT_TRUE (GetFileVersionInfoW (path.toWideCharPointer(), 0, size, info.data()));

    EXPECT_EQ (versionText (info, "CompanyName"), "Quenlaw");
    EXPECT_EQ (versionText (info, "FileDescription"), "TALV OSKA");
    EXPECT_EQ (versionText (info, "ProductName"), "TALV OSKA");
    EXPECT_EQ (versionText (info, "FileVersion"), "1.1.0");
    EXPECT_EQ (versionText (info, "ProductVersion"), "1.1.0");

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    ASSERT_TRUE (VerQueryValueW (info.data(), L"\\", reinterpret_cast<void**> (&fixed), &fixedSize));
    ASSERT_GE (fixedSize, sizeof (VS_FIXEDFILEINFO));
    // The numeric version is stored apart from the strings, so it is checked as well. Each half
    // packs two 16-bit numbers, high word first: 1 and 1 here, 0 and 0 in the low half, which
    // makes 1.1.0.0.
    EXPECT_EQ (fixed->dwFileVersionMS, (1u << 16) | 1u);
    EXPECT_EQ (fixed->dwFileVersionLS, 0u);
}
