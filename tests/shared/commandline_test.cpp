// Planwacht's command line: which form a call makes, and the sync's options, above all the
// choices for the deletes the sync's guard holds back.
#include "commandline.h"

#include <QFile>

#include <gtest/gtest.h>

using Core::CommandLine;
using Action = CommandLine::Action;
using Held = CommandLine::Held;

namespace {

// Splits at blanks, so no value in these tests can hold a blank itself. The program's name is not
// part of the list that parse() gets here.
CommandLine parsed(const char *arguments)
{
    return CommandLine::parse(QString::fromLatin1(arguments).split(u' ', Qt::SkipEmptyParts));
}

} // namespace

// Each side has its own pair of options: --opnieuw-sturen and --hier-verwijderen set "here" to
// Restore or Delete, --terughalen and --op-server-verwijderen do the same for "there". A side
// without an option stays at Keep. Options of different sides go together in either order, with
// others between them, so --op-server-verwijderen --wachtwoord-stdin --opnieuw-sturen gives
// Restore here and Delete there.
TEST(CommandLine, TheSyncsChoicesForHeldDeletesComeOneASideInAnyOrder)
{
    const struct
    {
        const char *arguments;
        Action action;
        Held here;
        Held there;
    } cases[] = {
        {"--synchroniseer", Action::Sync, Held::Keep, Held::Keep},
        {"--synchroniseer --opnieuw-sturen", Action::Sync, Held::Restore, Held::Keep},
        {"--synchroniseer --hier-verwijderen", Action::Sync, Held::Delete, Held::Keep},
        {"--synchroniseer --terughalen", Action::Sync, Held::Keep, Held::Restore},
        {"--synchroniseer --op-server-verwijderen", Action::Sync, Held::Keep, Held::Delete},
        {"--synchroniseer --op-server-verwijderen --wachtwoord-stdin --opnieuw-sturen",
         Action::Sync, Held::Restore, Held::Delete},
        {"--synchroniseer --server https://a.nl/ --hier-verwijderen --gebruiker anna",
         Action::Sync, Held::Delete, Held::Keep},
        {"--synchroniseer --certificaat server.pem --terughalen", Action::Sync, Held::Keep,
         Held::Restore},
        {"--synchroniseer --agenda Werk --hier-verwijderen", Action::Sync, Held::Delete,
         Held::Keep},
        {"--synchroniseer --agenda", Action::Usage, {}, {}},
        {"--synchroniseer --agenda Werk --agenda Gezin", Action::Usage, {}, {}},
        // An option that takes a value without one, or given twice: no command.
        {"--synchroniseer --certificaat", Action::Usage, {}, {}},
        {"--synchroniseer --certificaat a.pem --certificaat b.pem", Action::Usage, {}, {}},
        {"--synchroniseer --server https://a.nl/ --server https://b.nl/", Action::Usage, {}, {}},
        // Two answers for one side, or one twice: no command.
        {"--synchroniseer --opnieuw-sturen --hier-verwijderen", Action::Usage, {}, {}},
        {"--synchroniseer --terughalen --op-server-verwijderen", Action::Usage, {}, {}},
        {"--synchroniseer --terughalen --terughalen", Action::Usage, {}, {}},
    };
    for (const auto &c : cases) {
        // Names the arguments of the row in each failure below, since all rows share the same
        // lines.
        SCOPED_TRACE(c.arguments);
        const CommandLine command = parsed(c.arguments);
        EXPECT_EQ(command.action, c.action);
        // Rows that end in Usage carry empty values for the two sides only to fill the struct;
        // they are no expectation and are not compared.
        if (c.action == Action::Sync) {
            EXPECT_EQ(command.here, c.here);
            EXPECT_EQ(command.there, c.there);
        }
    }
}

TEST(CommandLine, HelpAndTheLineUnderTheGuardsQuestionNameTheOptionsOfEachSide)
{
    const QString help = Core::helpText();
    for (const char *option :
         {"--opnieuw-sturen", "--hier-verwijderen", "--terughalen", "--op-server-verwijderen"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    // True asks for the options of this side, false for those of the server. The first two answers
    // are paired with the options by their place in the list and stand in brackets with a small
    // first letter. The third, doing nothing, gets no option, so the order of the answers matters.
    EXPECT_EQ(Core::heldOptionsText(true, {QStringLiteral("Opnieuw naar de server sturen"),
                                           QStringLiteral("Hier ook verwijderen"),
                                           QStringLiteral("Nu niets doen")}),
              QStringLiteral("Kies met --opnieuw-sturen (opnieuw naar de server sturen) of "
                             "--hier-verwijderen (hier ook verwijderen)."));
    EXPECT_EQ(Core::heldOptionsText(false, {QStringLiteral("Terughalen van de server"),
                                            QStringLiteral("Op de server ook verwijderen"),
                                            QStringLiteral("Nu niets doen")}),
              QStringLiteral("Kies met --terughalen (terughalen van de server) of "
                             "--op-server-verwijderen (op de server ook verwijderen)."));
}

// Every option the command line takes is in --help and on the manual page.
TEST(CommandLine, HelpAndTheManualPageNameEveryOption)
{
    const QString help = Core::helpText();
    // PLANWACHT_SOURCE_DIR must be defined by the build as a string literal, since it is joined to
    // the path at compile time. The page is read from the source tree, not from an installed copy.
    QFile page(QStringLiteral(PLANWACHT_SOURCE_DIR "/packaging/planwacht.1"));
    // Stops here when the page cannot be read; going on would report each option as missing from
    // an empty text.
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString manual = QString::fromUtf8(page.readAll());
    // This list is kept by hand: a new option is checked only once it is added here.
    for (const char *option :
         {"/m", "/v", "--exporteer", "--importeer", "--verjaardagen", "--synchroniseer",
          "--server", "--gebruiker", "--agenda", "--certificaat", "--wachtwoord-stdin", "--opnieuw-sturen",
          "--hier-verwijderen", "--terughalen", "--op-server-verwijderen", "--help",
          "--version"}) {
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
        // The page writes each hyphen as "\-", also inside a name: --op-server-verwijderen is
        // looked for as \-\-op\-server\-verwijderen. Options such as /m have no hyphen and stay as
        // they are.
        const QString inRoff = QString::fromLatin1(option).replace(u'-', QStringLiteral("\\-"));
        EXPECT_TRUE(manual.contains(inRoff)) << option;
    }
    // Parsing only stores the path; this test makes no such file.
    const CommandLine certificate = parsed("--synchroniseer --certificaat /tmp/server.pem");
    EXPECT_EQ(certificate.certificate, QStringLiteral("/tmp/server.pem"));
    EXPECT_EQ(parsed("--synchroniseer --agenda Gezin").calendarName, QStringLiteral("Gezin"));
}
