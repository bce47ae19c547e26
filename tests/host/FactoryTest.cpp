// What a host reads from the module's factory before it creates any instance.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <dlfcn.h>

#include "pluginterfaces/base/ipluginbase.h"

using namespace Steinberg;

namespace
{
// Prints the 16 bytes of a class ID as uppercase hex with no separators, the form the expected IDs
// below are written in.
juce::String hexOf (const TUID cid)
{
    return juce::String::toHexString (reinterpret_cast<const unsigned char*> (cid), 16, 0).toUpperCase();
}

// Opens the bundle's Linux x86-64 shared library, calls its module entry and takes its factory,
// then undoes this in reverse order when destroyed. If dlopen fails, handle stays null and the
// factory is never looked up, so the test can report dlerror.
struct Module
{
    void* handle = nullptr;
    IPluginFactory* factory = nullptr;

    Module()
    {
        const auto so = juce::File (LUMETRA_BUNDLE).getChildFile ("Contents/x86_64-linux/Lumetra.so");
        // RTLD_NOW resolves every symbol at load, so a missing symbol fails here and not partway
        // through a call. RTLD_LOCAL keeps the module's symbols out of the global namespace.
        handle = dlopen (so.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;

        // The entry function runs before the factory is requested, the order a VST3 host on Linux
        // follows. A missing entry symbol is skipped.
        if (auto entry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry")))
            entry (handle);

        if (auto get = reinterpret_cast<IPluginFactory* (*)()> (dlsym (handle, "GetPluginFactory")))
            factory = get();
    }

    ~Module()
    {
        // The factory's code lives in the library, so it is released before the module exit
        // function runs and the library is closed.
        if (factory != nullptr)
            factory->release();
        if (handle != nullptr)
        {
            if (auto exitFn = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
                exitFn();
            dlclose (handle);
        }
    }
};
} // namespace

TEST (Factory, ReportsVendorAndTheTwoClasses)
{
    Module module;
    ASSERT_NE (module.handle, nullptr) << dlerror();
    ASSERT_NE (module.factory, nullptr);

    PFactoryInfo info;
    ASSERT_EQ (module.factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Orvane");
    EXPECT_STREQ (info.email, "");
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);

    IPluginFactory2* factory2 = nullptr;
    // A successful queryInterface adds a reference, which the release at the end of the test gives
    // back.
    ASSERT_EQ (module.factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2)), kResultOk);

    struct Expected { const char* category; const char* cid; };
    const Expected expected[] = {
        { "Audio Module Class", "ABCDEF019182FAEB4D616E75426F7276" },
        { "Component Controller Class", "ABCDEF011234ABCD4D616E75426F7276" },
    };

    // Only the first two classes are checked, by index: the processor comes first, then the
    // controller.
    ASSERT_GE (module.factory->countClasses(), 2);
    for (int i = 0; i < 2; ++i)
    {
        PClassInfo2 c;
        ASSERT_EQ (factory2->getClassInfo2 (i, &c), kResultOk);
        EXPECT_STREQ (c.category, expected[i].category);
        EXPECT_EQ (hexOf (c.cid), expected[i].cid);
        EXPECT_STREQ (c.name, "Lumetra");
        EXPECT_STREQ (c.vendor, "Orvane");
        EXPECT_STREQ (c.version, "0.9.2");
        EXPECT_STREQ (c.subCategories, "Instrument|Synth");
        EXPECT_EQ (c.cardinality, PClassInfo::kManyInstances);
    }
    factory2->release();
}
