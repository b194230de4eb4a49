#include "support/FakeVolumes.h"
#include "platform/Exceptions.h"
#include "platform/ProfileFile.h"
#include "platform/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class SettingsLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(base.filePath("bin")));
        exe = base.filePath("bin/pictaro");
    }
    SettingsEnvironment environment(bool exeFolderWritable) const
    {
        return {base.filePath("config"), base.filePath("home"),
                [exeFolderWritable](const QString &) { return exeFolderWritable; }};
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

TEST_F(SettingsLocationTest, BesideTheExecutableWhenItsFolderIsWritable)
{
    EXPECT_EQ(SettingsFileName(exe, environment(true)), base.filePath("bin/pictaro.INI"));
    EXPECT_EQ(SettingsFileName(base.filePath("bin/pictaro.bin"), environment(true)),
              base.filePath("bin/pictaro.INI"));
    // The real check, through access(): the temporary folder is writable.
    EXPECT_EQ(SettingsFileName(exe, SettingsEnvironment::current()), base.filePath("bin/pictaro.INI"));
}

TEST_F(SettingsLocationTest, ConfigurationFolderWhenTheExecutablesFolderIsReadOnly)
{
    SettingsEnvironment env = environment(false);
    EXPECT_EQ(SettingsFileName(exe, env), base.filePath("config/pictaro/pictaro.INI"));
    env.configHome = "relative/config"; // not a base directory: ignored
    EXPECT_EQ(SettingsFileName(exe, env), base.filePath("home/.config/pictaro/pictaro.INI"));
    env.configHome.clear();
    EXPECT_EQ(SettingsFileName(exe, env), base.filePath("home/.config/pictaro/pictaro.INI"));
    env.home.clear();
    EXPECT_EQ(SettingsFileName(exe, env), base.filePath("bin/pictaro.INI"));
}

TEST_F(SettingsLocationTest, AnExistingFileBesideTheExecutableIsKept)
{
    touch(base.filePath("bin/pictaro.INI"));
    EXPECT_EQ(SettingsFileName(exe, environment(false)), base.filePath("bin/pictaro.INI"));
}

TEST_F(SettingsLocationTest, ReadOnlyFolderByItsPermissions)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not apply to root";
    QFile::setPermissions(base.filePath("bin"), QFile::ReadOwner | QFile::ExeOwner);
    SettingsEnvironment env = SettingsEnvironment::current();
    env.configHome = base.filePath("config");
    const QString fileName = SettingsFileName(exe, env);
    QFile::setPermissions(base.filePath("bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(fileName, base.filePath("config/pictaro/pictaro.INI"));
}

TEST_F(SettingsLocationTest, FirstWriteIntoTheConfigurationFolderCreatesIt)
{
    const QString fileName = SettingsFileName(exe, environment(false));
    EXPECT_THROW(TIniFile(fileName).WriteInteger("Options", "Bgc1", 1), EIniFileException);
    ASSERT_TRUE(MakeSettingsFolder(fileName));
    TIniFile(fileName).WriteInteger("Options", "Bgc1", 1);
    EXPECT_EQ(TIniFile(fileName).ReadInteger("Options", "Bgc1", 0), 1);
    EXPECT_TRUE(MakeSettingsFolder(fileName)); // already there
}

TEST(SettingsMayBeWritten, NotFromACdRom)
{
    FakeVolumes volumes;
    const QString cd = volumes.add("cdrom", VolumeKind::CdRom);
    const QString disk = volumes.add("disk", VolumeKind::Fixed);
    const QString stick = volumes.add("stick", VolumeKind::Removable, false);
    EXPECT_FALSE(SettingsMayBeWritten(cd + "/pictaro", volumes));
    EXPECT_FALSE(SettingsMayBeWritten(cd + "/tools/bin/pictaro", volumes));
    EXPECT_TRUE(SettingsMayBeWritten(disk + "/pictaro", volumes));
    EXPECT_TRUE(SettingsMayBeWritten(stick + "/pictaro", volumes));
    EXPECT_TRUE(SettingsMayBeWritten(volumes.basePath() + "/cdrom2/pictaro", volumes)); // on no volume
}
