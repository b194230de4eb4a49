#include "platform/FileNames.h"

#include <QUrl>

#include <gtest/gtest.h>

// A drop from a file manager names files as URLs with the bytes of the name
// percent-encoded; the name must lead back to those bytes, UTF-8 or not.
TEST(FileNames, LocalFileOfUrl)
{
    const struct {
        const char *url;
        std::optional<QByteArray> bytes; // the name on disk, or none
    } cases[] = {
        {"file:///home/me/icons.ics", QByteArray("/home/me/icons.ics")},
        {"file:///home/me/a%20b%25c.exe", QByteArray("/home/me/a b%c.exe")},
        {"file:///home/me/%C3%A9t%C3%A9.dll", QByteArray("/home/me/\xc3\xa9t\xc3\xa9.dll")},
        {"file:///home/me/caf%E9.exe", QByteArray("/home/me/caf\xe9.exe")},
        {"file:///tmp/%FF%FE", QByteArray("/tmp/\xff\xfe")},
        {"https://example.org/x.exe", std::nullopt},
        {"trash:///x.exe", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<QString> name = FileNameOfUrl(QUrl::fromEncoded(c.url));
        ASSERT_EQ(name.has_value(), c.bytes.has_value()) << c.url;
        if (name) {
            EXPECT_EQ(EncodeFileName(*name), *c.bytes) << c.url;
        }
    }
}
