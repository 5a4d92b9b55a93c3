// JUCE's string and file functions the program uses on file names, over names of any bytes: the
// input is split at its first NUL into two names. Each is read the one way (counting, stepping
// forwards and back and reading agree, its bytes come back through UTF-32 and case changes),
// compared with the other (different bytes are different text, the order is one order), matched
// against the choosers' patterns, made legal, and cut into its folders (a path of any bytes is made
// and climbed to its root); then a file of its name is
// listed by JUCE's folder iterator and by the chooser's listing class, with its bytes.

#include "FuzzSupport.h"
#include "tests/support/RawText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::setUp();
    return 0;
}

namespace
{
    int sign (int v) { return (v > 0) - (v < 0); }

    bool hasDotFolder (const std::string& path)
    {
        size_t start = 0;
        for (;;)
        {
            const auto end = std::min (path.find ('/', start), path.size());
            const auto folder = path.substr (start, end - start);
            if (folder == "." || folder == "..")
                return true;
            if (end == path.size())
                return false;
            start = end + 1;
        }
    }

    // A name a path can hold as one folder, as it is: no '/', not empty, no "." or "..".
    bool isOneFolder (const std::string& name)
    {
        return ! name.empty() && name.find ('/') == std::string::npos && name != "." && name != "..";
    }

    void readsOneWay (const std::string& bytes)
    {
        const auto s = rawText (bytes);
        FUZZ_CHECK (rawBytes (s) == bytes);

        const auto start = s.getCharPointer();
        int steps = 0, reads = 0, back = 0;
        for (auto p = start; ! p.isEmpty(); ++p)
            ++steps;
        for (auto p = start; p.getAndAdvance() != 0;)
            ++reads;
        for (auto p = start.findTerminatingNull(); p.getAddress() > start.getAddress(); --p)
            ++back;
        FUZZ_CHECK (steps == s.length() && reads == steps && back == steps);
        FUZZ_CHECK (s.getNumBytesAsUTF8() == bytes.size());
        FUZZ_CHECK (rawBytes (juce::String (s.toUTF32())) == bytes);

        const auto upper = s.toUpperCase();
        const auto lower = s.toLowerCase();
        FUZZ_CHECK (upper.length() == s.length() && lower.length() == s.length());
        FUZZ_CHECK (upper.equalsIgnoreCase (s) || ! upper.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));

        for (const auto* pattern : { "*.oska", "*.morvatek", "*.mid", "*" })
        {
            const bool matches = s.matchesWildcard (pattern, true);
            if (pattern[1] == '.')
                FUZZ_CHECK (matches == (lower.endsWith (juce::String (pattern + 1)) ));
            else
                FUZZ_CHECK (matches);
        }

        const auto legal = juce::File::createLegalFileName (s);
        FUZZ_CHECK (! legal.containsChar ('/') && ! legal.containsChar (0));
    }

    // A path with a folder of that name.
    void cutIntoFolders (const std::string& name)
    {
        const auto folder = rawText ("/fuzz/" + name);
        const juce::File file (folder + "/child.oska");
        FUZZ_CHECK (rawBytes (file.getParentDirectory().getFullPathName()) == "/fuzz/" + name);
        FUZZ_CHECK (rawBytes (file.getParentDirectory().getFileName()) == name);
        FUZZ_CHECK (file.getFileName() == "child.oska");
        FUZZ_CHECK (file.isAChildOf (juce::File (folder)));
    }

    // The file named so in a folder of its own, listed as the preset menu and the choosers list.
    void listed (const std::string& name)
    {
        static const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                       .getChildFile ("talv-oska-fuzz-names-" + juce::String (juce::Time::currentTimeMillis()));
        static juce::TimeSliceThread thread ("listing");
        static juce::WildcardFileFilter filter ("*.oska", "*", "presets");
        static auto* contents = []
        {
            thread.startThread();
            return new juce::DirectoryContentsList (&filter, thread);
        }();

        folder.deleteRecursively();
        FUZZ_CHECK (folder.createDirectory());
        const auto fileName = name + ".oska";
        {
            std::ofstream out (folder.getFullPathName().toStdString() + "/" + fileName, std::ios::binary);
            FUZZ_CHECK (out.good());
        }

        int found = 0;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.oska", juce::File::findFiles))
        {
            FUZZ_CHECK (rawBytes (entry.getFile().getFileName()) == fileName);
            FUZZ_CHECK (entry.getFile().existsAsFile());
            FUZZ_CHECK (filter.isFileSuitable (entry.getFile()));
            ++found;
        }
        FUZZ_CHECK (found == 1);

        contents->setDirectory (folder, true, true);
        contents->refresh();
        for (int i = 0; i < 2000 && contents->isStillLoading(); ++i)
            juce::Thread::sleep (1);
        FUZZ_CHECK (! contents->isStillLoading());
        // The chooser leaves hidden files out.
        const bool hidden = fileName[0] == '.';
        FUZZ_CHECK (contents->getNumFiles() == (hidden ? 0 : 1));
        if (! hidden)
            FUZZ_CHECK (rawBytes (contents->getFile (0).getFileName()) == fileName);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1024)
        return 0;

    const std::string input (reinterpret_cast<const char*> (data), size);
    const auto cut = std::min (input.find ('\0'), input.size());
    const std::string a = input.substr (0, cut);
    const std::string b = cut < input.size() ? input.substr (cut + 1) : std::string();
    const auto bInput = b.substr (0, std::min (b.find ('\0'), b.size()));

    readsOneWay (a);
    readsOneWay (bInput);

    const auto ta = rawText (a), tb = rawText (bInput);
    FUZZ_CHECK ((ta == tb) == (a == bInput));
    FUZZ_CHECK (sign (ta.compare (tb)) == -sign (tb.compare (ta)));
    // Any path, '/' and "//" among its bytes: made, and climbed to the root in as many steps as
    // it has separators at most. Not with a "." or ".." folder: JUCE resolves those as it reads the
    // path, and one ".." more than there are folders leaves a relative path (no name the program
    // makes holds a '/').
    if (! hasDotFolder (a))
    {
        juce::File file (rawText ("/fuzz/" + a));
        FUZZ_CHECK (file.getFullPathName().startsWith ("/"));
        const auto separators = std::count (a.begin(), a.end(), '/') + 2;   // with "/fuzz/"'s
        long steps = 0;
        for (; file != juce::File ("/") && steps <= separators; ++steps)
            file = file.getParentDirectory();
        FUZZ_CHECK (steps <= separators);
    }

    if (isOneFolder (a) && isOneFolder (bInput))
        FUZZ_CHECK ((juce::File ("/fuzz/" + ta) == juce::File ("/fuzz/" + tb)) == (a == bInput));

    // A name a folder can hold: no '/', at most 250 bytes so that ".oska" fits the 255 a name may take.
    auto name = a.substr (0, 250);
    std::replace (name.begin(), name.end(), '/', '_');
    if (isOneFolder (name))
        cutIntoFolders (name);
    listed (name);
    return 0;
}
