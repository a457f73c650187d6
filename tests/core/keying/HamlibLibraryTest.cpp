/*
 * Tests loading Hamlib at run time. A file that cannot be loaded, or a real library without
 * rig_init, makes Load return false and fill in a problem text with a fixed opening. Get gives
 * back one instance, whose function table drives Hamlib's dummy rig through init, open, a
 * frequency read, mode naming, close and cleanup.
 */
#include "core/keying/HamlibLibrary.h"

#include <gtest/gtest.h>

namespace vestra {
namespace {

TEST(HamlibLibrary, ALibraryThatIsMissingOrNotHamlibIsExplained)
{
    const struct {
        const char* file;
        const char* problem;
    } cases[] = {
        {"libvestra-no-such-library.so.0", "the Hamlib library cannot be loaded (libvestra-no-such-library.so.0"},
        {"libm.so.6", "libm.so.6 lacks Hamlib's function rig_init"},
    };
    for (const auto& c : cases) {
        QString problem;
        EXPECT_FALSE(HamlibLibrary::Load(c.file, &problem)) << c.file;
        // Only the opening is compared; whatever the message adds after it is not checked.
        EXPECT_TRUE(problem.startsWith(QLatin1String(c.problem))) << problem.toStdString();
    }
}

TEST(HamlibLibrary, TheInstalledLibraryIsLoadedOnceAndWorks)
{
    QString problem;
    const HamlibLibrary* hamlib = HamlibLibrary::Get(&problem);
    ASSERT_NE(hamlib, nullptr) << problem.toStdString();
    // A second call, even with nowhere to put a problem, returns the same pointer.
    EXPECT_EQ(HamlibLibrary::Get(nullptr), hamlib);
    RIG* rig = hamlib->init(RIG_MODEL_DUMMY);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(hamlib->open(rig), RIG_OK);
    freq_t dial = 0;
    EXPECT_EQ(hamlib->getFreq(rig, RIG_VFO_CURR, &dial), RIG_OK);
    EXPECT_GT(dial, 0);
    EXPECT_STREQ(hamlib->modeName(RIG_MODE_USB), "USB");
    hamlib->close(rig);
    hamlib->cleanup(rig);
}

}  // namespace
}  // namespace vestra
