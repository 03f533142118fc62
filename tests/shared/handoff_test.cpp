// The hand-off file: a check's entries are added to those still waiting, and an alarm window
// takes the file whole.
#include "handoff.h"
#include "linefile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Core;

namespace {

const QStringList Tandarts = {"07-03-2004", "09:45", "10:00", "Tandarts"};
const QStringList Christmas = {"25-12", "n.v.t.", "n.v.t.", "1e Kerstdag"};

} // namespace

TEST(HandOff, EntriesOfAnotherCheckStillWaitingStayBeforeTheNewOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("~Afspraken.tmp");
    HandOff::add(path, Tandarts);
    EXPECT_EQ(LineFile::load(path), Tandarts);
    HandOff::add(path, Christmas);
    EXPECT_EQ(LineFile::load(path), Tandarts + Christmas);

    // Lines behind the last whole entry of a damaged file would shift every entry after them.
    LineFile::save(path, Tandarts + QStringList{"08-03-2004", "10:00"});
    HandOff::add(path, Christmas);
    EXPECT_EQ(LineFile::load(path), Tandarts + Christmas);
}

TEST(HandOff, TakingReadsTheFileAndRemovesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("~Afspraken.tmp");
    EXPECT_FALSE(HandOff::take(path).has_value());
    HandOff::add(path, Tandarts);
    EXPECT_EQ(HandOff::take(path), Tandarts);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(HandOff::take(path).has_value());
}
