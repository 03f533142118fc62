// How Planwacht --synchroniseer ends when the sync's guard held deletes: exit code 1 and the
// guard's question with the two options of that side on stderr, unless the call chose for it.
#include "scriptcommands.h"
#include "syncresult.h"

#include <gtest/gtest.h>

using Core::CommandLine;
using Core::Sync::SyncResult;
using Side = SyncResult::Held::Side;

// Runs a table of command lines against a SyncResult filled by hand, so no sync has to run. Each
// row gives heldEnding the side whose deletes were held and the parsed call, then compares the
// exit code and the whole text written to the stream. A choice counts just for its own side:
// --terughalen answers deletes held There, so with Side::Here the call still ends with BadFile.
TEST(ScriptCommands, HeldDeletesWithoutAChoiceForTheirSideEndWithOneAndTheQuestion)
{
    const struct
    {
        Side side;
        const char *arguments;
        int exitCode;
        // Null where the call ends with Ok; the stream must then stay empty.
        const char *options; // the line under the question
    } cases[] = {
        {Side::None, "--synchroniseer", ScriptCommands::Ok, nullptr},
        {Side::Here, "--synchroniseer", ScriptCommands::BadFile,
         "Kies met --opnieuw-sturen (opnieuw naar de server sturen) of --hier-verwijderen (hier "
         "ook verwijderen)."},
        {Side::Here, "--synchroniseer --terughalen", ScriptCommands::BadFile,
         "Kies met --opnieuw-sturen (opnieuw naar de server sturen) of --hier-verwijderen (hier "
         "ook verwijderen)."},
        {Side::Here, "--synchroniseer --hier-verwijderen", ScriptCommands::Ok, nullptr},
        {Side::There, "--synchroniseer --opnieuw-sturen", ScriptCommands::BadFile,
         "Kies met --terughalen (terughalen van de server) of --op-server-verwijderen (op de "
         "server ook verwijderen)."},
        {Side::There, "--synchroniseer --terughalen", ScriptCommands::Ok, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        SyncResult result;
        result.calendar = QStringLiteral("Werk");
        result.held.side = c.side;
        // The counts are filled in for Side::None too, which must still end with Ok: the side
        // decides, not the number.
        result.held.count = 7;
        result.held.total = 9;
        QString text;
        QTextStream err(&text);
        const CommandLine command =
            CommandLine::parse(QString::fromLatin1(c.arguments).split(u' '));
        EXPECT_EQ(ScriptCommands::heldEnding(result, command, err), c.exitCode);
        EXPECT_EQ(text, c.options ? Core::Sync::heldText(result) + u'\n' +
                                        QString::fromUtf8(c.options) + u'\n'
                                  : QString());
    }
}
