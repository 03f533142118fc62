// Line lists on disk: line breaks, the code page, atomic saves and their failures.
#include "errors.h"
#include "linefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Core;

namespace {

// Checks LineFile first on bytes in memory, with decode and encode, then on real files, with load
// and save. Each disk test works in its own temporary folder and uses plain QFile helpers to write
// or read the raw bytes, so that LineFile is not measured only against itself. Failures are
// compared by the text of the PlatformError.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The destructor closes the file, so the bytes are written out on return. A failed ASSERT leaves
// this helper, not the test that called it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty string when nothing is thrown; an exception of another type passes through and
// fails the test.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const PlatformError &e) {
        return e.text();
    }
    return {};
}

} // namespace

struct DecodeCase
{
    // Becomes part of the test's name: keep it unique, with letters, digits and underscores only.
    const char *name;
    QByteArray bytes;
    QStringList lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DecodeCase.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class LineFileDecode : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(LineFileDecode, SplitsLinesAsSaved)
{
    EXPECT_EQ(LineFile::decode(GetParam().bytes), GetParam().lines);
}

// CR LF is one break, LF CR two, and a final break ends its line without starting another. The NUL
// case passes its length, 11, because a plain C string would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Breaks, LineFileDecode,
    testing::Values(
        DecodeCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
        DecodeCase{"lf", "a\nb\n", {"a", "b"}},
        DecodeCase{"cr", "a\rb\r", {"a", "b"}},
        DecodeCase{"no_final_break", "a\r\nb", {"a", "b"}},
        DecodeCase{"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        DecodeCase{"empty_line_kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        DecodeCase{"lf_then_cr_is_two_breaks", "a\n\rb", {"a", "", "b"}},
        DecodeCase{"empty_last_line", "x\r\n\r\n", {"x", ""}},
        DecodeCase{"only_a_break", "\r\n", {""}},
        DecodeCase{"empty_file", "", {}},
        DecodeCase{"nul_ends_text", QByteArray("a\r\nb\0c\r\nd\r\n", 11), {"a", "b"}},
        DecodeCase{"blanks_kept", "  pad  \r\n", {"  pad  "}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LineFileCodePage, EveryByteButBreaksAndNulSurvivesALoadAndASave)
{
    QByteArray all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            all.append(char(b));
    }
    const QStringList lines = LineFile::decode(all + "\r\n");
    // One line out of these 253 bytes: no other control character may count as a break.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(LineFile::encode(lines), all + "\r\n");
}

TEST(LineFileCodePage, MapsTheDesktopCharacters)
{
    const QStringList lines = LineFile::decode("\x80 caf\xe9 \x93\x84\x9f\r\n");
    EXPECT_EQ(lines, QStringList{QString::fromUtf8("€ café “„Ÿ")});
    EXPECT_EQ(LineFile::encode(lines), QByteArray("\x80 caf\xe9 \x93\x84\x9f\r\n"));
}

TEST(LineFileCodePage, CharacterWithoutByteBecomesQuestionMark)
{
    EXPECT_FALSE(LineFile::isEncodable(QString::fromUtf8("日")));
    // U+0080 is a control character; byte 0x80 belongs to the euro sign, so this one cannot be
    // encoded.
    EXPECT_FALSE(LineFile::isEncodable(QChar(0x80)));
    EXPECT_TRUE(LineFile::isEncodable(QString::fromUtf8("é€Ÿ")));
    EXPECT_EQ(LineFile::encode({QString::fromUtf8("a日b")}), QByteArray("a?b\r\n"));
}

TEST(LineFileEncode, CrLfAfterEveryLineAndNothingForAnEmptyList)
{
    EXPECT_EQ(LineFile::encode({"107", "192", ""}), QByteArray("107\r\n192\r\n\r\n"));
    EXPECT_EQ(LineFile::encode({}), QByteArray());
}

TEST(LineFileDisk, SaveThenLoadGivesTheSameLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Planwacht.dat");
    const QStringList lines = {"107", "192", "07-03-2004", " 9:30", "10:00", "", "0"};
    LineFile::save(path, lines);
    EXPECT_EQ(readBytes(path), LineFile::encode(lines));
    EXPECT_EQ(LineFile::load(path), lines);

    LineFile::save(path, {});
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // QFileInfo gives size 0 for a missing file too, but loading one raises an error, so this
    // shows that the empty file exists.
    EXPECT_TRUE(LineFile::load(path).isEmpty());
}

TEST(LineFileDisk, SaveReplacesTheWholeFileAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.dat");
    // Longer than the new content, so that a leftover tail would show.
    writeBytes(path, "old\r\nlonger content\r\n");
    LineFile::save(path, {"new"});
    EXPECT_EQ(readBytes(path), QByteArray("new\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.dat"});
}

TEST(LineFileDisk, LoadOfAMissingFileRaisesCannotOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.dat");
    EXPECT_EQ(errorOf([&] { LineFile::load(path); }),
              "Cannot open file " + QDir::toNativeSeparators(path));
}

TEST(LineFileDisk, SaveIntoAMissingFolderRaisesCannotCreate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gone/Planwacht.dat");
    EXPECT_EQ(errorOf([&] { LineFile::save(path, {"x"}); }),
              "Cannot create file " + QDir::toNativeSeparators(path));
}

TEST(LineFileDisk, ReadOnlyFileIsNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ro.dat");
    writeBytes(path, "keep\r\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    if (QFileInfo(path).isWritable())
        GTEST_SKIP() << "running with rights that ignore file permissions";
    // On Unix, renaming over a file needs write permission on the folder only, so save has to
    // respect the file's own permission.
    EXPECT_EQ(errorOf([&] { LineFile::save(path, {"new"}); }),
              "Cannot create file " + QDir::toNativeSeparators(path));
    EXPECT_EQ(readBytes(path), QByteArray("keep\r\n"));
}
