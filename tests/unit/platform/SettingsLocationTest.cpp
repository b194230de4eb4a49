/*
 * Checks where the settings file goes, whether its folder can be made, and which volumes allow
 * settings to be written. The fixture passes SettingsFileName folders inside a fresh temporary
 * one, so the answers follow from the test's own values. They fall through in order: beside an
 * executable in the build folder or with a file already there, then the configuration folder, then
 * `.config` under home, then beside the executable again.
 */
#include "support/FakeVolumes.h"
#include "platform/Exceptions.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

class SettingsLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only `bin` is made. `config` stays missing, which the first-write test relies on.
        ASSERT_TRUE(QDir().mkpath(base.filePath("bin")));
        exe = base.filePath("bin/pictaro");
    }
    // Run from the build folder (`built`) or installed elsewhere.
    SettingsEnvironment environment(bool built) const
    {
        // The third folder decides the case: `bin` holds the executable, `build` does not.
        return {base.filePath("config"), base.filePath("home"), built ? base.filePath("bin") : base.filePath("build")};
    }
    void touch(const QString &fileName) const
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir base;
    QString exe;
};

} // namespace

TEST_F(SettingsLocationTest, BesideTheExecutableWhenRunFromItsBuildFolder)
{
    EXPECT_EQ(SettingsFileName(exe, environment(true)), base.filePath("bin/pictaro.INI"));
    // The suffix is dropped before `.INI` is added: `pictaro.bin` gives `pictaro.INI`, not
    // `pictaro.bin.INI`.
    EXPECT_EQ(SettingsFileName(base.filePath("bin/pictaro.bin"), environment(true)),
              base.filePath("bin/pictaro.INI"));
    SettingsEnvironment env = environment(false);
    env.buildFolder = base.path(); // a parent of the executable's folder
    EXPECT_EQ(SettingsFileName(exe, env), base.filePath("bin/pictaro.INI"));
    env.buildFolder = base.filePath("bi"); // a prefix of its name is not a parent
    EXPECT_EQ(SettingsFileName(exe, env), base.filePath("config/pictaro/pictaro.INI"));
}

TEST_F(SettingsLocationTest, ConfigurationFolderForAnInstalledProgramWhateverItsFolder)
{
    SettingsEnvironment env = environment(false);
    EXPECT_EQ(SettingsFileName(exe, env), base.filePath("config/pictaro/pictaro.INI"));
    env.configHome = "relative/config"; // not a base directory: ignored
    EXPECT_EQ(SettingsFileName(exe, env), base.filePath("home/.config/pictaro/pictaro.INI"));
    env.configHome.clear();
    EXPECT_EQ(SettingsFileName(exe, env), base.filePath("home/.config/pictaro/pictaro.INI"));
    // With neither folder known, the place beside the executable is the last resort.
    env.home.clear();
    EXPECT_EQ(SettingsFileName(exe, env), base.filePath("bin/pictaro.INI"));
}

TEST_F(SettingsLocationTest, AnExistingFileBesideTheExecutableIsKept)
{
    touch(base.filePath("bin/pictaro.INI"));
    EXPECT_EQ(SettingsFileName(exe, environment(false)), base.filePath("bin/pictaro.INI"));
}

TEST_F(SettingsLocationTest, InstalledProgramRunByRootStillUsesTheConfigurationFolder)
{
    // Root may write into the executable's folder; an installed program must
    // not drop its settings into a system folder for that.
    SettingsEnvironment env = SettingsEnvironment::current();
    env.configHome = base.filePath("config");
    EXPECT_EQ(SettingsFileName(QStringLiteral("/usr/bin/pictaro"), env), base.filePath("config/pictaro/pictaro.INI"));
}

TEST_F(SettingsLocationTest, FirstWriteIntoTheConfigurationFolderCreatesIt)
{
    const QString fileName = SettingsFileName(exe, environment(false));
    // Must run before MakeSettingsFolder: writing does not make the missing folder itself but
    // throws.
    EXPECT_THROW(SettingsFile(fileName).writeInteger("Options", "Bgc1", 1), EIniFileException);
    ASSERT_TRUE(MakeSettingsFolder(fileName));
    SettingsFile(fileName).writeInteger("Options", "Bgc1", 1);
    EXPECT_EQ(SettingsFile(fileName).readInteger("Options", "Bgc1", 0), 1);
    EXPECT_TRUE(MakeSettingsFolder(fileName)); // already there
}

TEST(SettingsMayBeWritten, NotFromACdRom)
{
    FakeVolumes volumes;
    const QString cd = volumes.add("cdrom", VolumeKind::CdRom);
    const QString disk = volumes.add("disk", VolumeKind::Fixed);
    // Holds no data, yet may be written to below: the kind of volume decides, not its contents.
    const QString stick = volumes.add("stick", VolumeKind::Removable, false);
    EXPECT_FALSE(SettingsMayBeWritten(cd + "/pictaro", volumes));
    EXPECT_FALSE(SettingsMayBeWritten(cd + "/tools/bin/pictaro", volumes));
    EXPECT_TRUE(SettingsMayBeWritten(disk + "/pictaro", volumes));
    EXPECT_TRUE(SettingsMayBeWritten(stick + "/pictaro", volumes));
    // `cdrom2` begins with the CD's folder name but lies outside it, so a plain prefix match would
    // wrongly refuse it.
    EXPECT_TRUE(SettingsMayBeWritten(volumes.basePath() + "/cdrom2/pictaro", volumes)); // on no volume
}
