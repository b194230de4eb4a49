// Damaged and hostile inputs: each gives what can still be read, and none
// crashes, hangs or allocates without bound.

#include "EngineHelpers.h"
#include "support/DamagedFiles.h"

using namespace fixtures;

// Checks that the answers agree with each other for every damaged file: the count, each index
// below it, and the first index past it. An index may lack an icon, but must then give a reason.
TEST(EngineDamaged, EachGivesWhatCanBeRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int number = 0;
    for (const DamagedFile &test : DamagedFiles()) {
        SCOPED_TRACE(test.name);
        const QString path = WriteFile(dir.filePath(QStringLiteral("case%1.bin").arg(number++)), test.make());
        IconExtractor extractor;
        const int count = extractor.Count(path);
        EXPECT_EQ(count, test.count);
        int icons = 0;
        QStringList reasons;
        // A file that cannot be read has a negative count; taken as 0, it skips the loop and makes
        // 0 the index past the end.
        for (int index = 0; index < std::max(count, 0); ++index) {
            const ExtractResult result = extractor.Extract(path, index);
            if (result.hasIcon()) {
                ++icons;
                EXPECT_EQ(result.icon.size(), QSize(32, 32));
            } else {
                EXPECT_EQ(result.status, ExtractStatus::NoSuchIcon);
                EXPECT_FALSE(result.reason.isEmpty());
                reasons << result.reason;
            }
        }
        EXPECT_EQ(icons, test.iconCount());
        const ExtractResult past = extractor.Extract(path, std::max(count, 0));
        EXPECT_EQ(past.code(), count == kNotReadable ? 1 : 0);
        // The expected text may turn up in a failed extraction, in the report or among its skipped
        // entries, so all are gathered before searching. Cases without such a text skip this.
        if (test.why) {
            const FileIconsReport report = extractor.Inspect(path);
            reasons << report.reason;
            for (const ParseError &skipped : report.skipped)
                reasons << skipped.what;
            EXPECT_TRUE(reasons.join(QLatin1Char('\n')).contains(QLatin1String(test.why)))
                << "recorded: " << reasons.join(QLatin1String(" | ")).toStdString();
        }
    }
}
