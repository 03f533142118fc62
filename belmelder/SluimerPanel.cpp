// The alarm window's snooze controls: how long to put an alarm off, and the button that does it.
#include "SluimerPanel.h"

#include "sluimer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>

SluimerPanel::SluimerPanel(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("SluimerPanel"));

    // Like Sluiten it never takes the keyboard: a click, or its key once the window has had the
    // keyboard for a moment.
    Sluimer_Btn = new QToolButton(this);
    Sluimer_Btn->setObjectName(QStringLiteral("Sluimer_Btn"));
    Sluimer_Btn->setText(QStringLiteral("&Sluimer"));
    Sluimer_Btn->setToolTip(QStringLiteral("Geef dit alarm na de sluimertijd opnieuw"));
    Sluimer_Btn->setIcon(QIcon(QStringLiteral(":/belmelder/sluimer.svg")));
    Sluimer_Btn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Sluimer_Btn->setFocusPolicy(Qt::NoFocus);
    Sluimer_Btn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(Sluimer_Btn, &QToolButton::clicked, this, &SluimerPanel::snoozeRequested);

    // The button's own key would act at once and on every repeat of a held key; this one asks
    // the guard first and ignores repeats.
    Sluimer_Btn->setShortcut(QKeySequence());
    m_key = new QShortcut(QKeySequence::mnemonic(Sluimer_Btn->text()), window);
    m_key->setAutoRepeat(false);
    connect(m_key, &QShortcut::activated, this, &SluimerPanel::keyPressed);

    SluimerTijd = new QComboBox(this);
    SluimerTijd->setObjectName(QStringLiteral("SluimerTijd"));
    for (int minutes : Core::Sluimer::minuteChoices())
        SluimerTijd->addItem(QStringLiteral("%1 minuten").arg(minutes), minutes);
    SluimerTijd->setCurrentIndex(SluimerTijd->findData(Core::Sluimer::DefaultMinutes));

    SluimerLbl = new QLabel(QStringLiteral("Sluimer&tijd:"), this);
    SluimerLbl->setObjectName(QStringLiteral("SluimerLbl"));
    SluimerLbl->setBuddy(SluimerTijd);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    row->addWidget(Sluimer_Btn);
    row->addSpacing(4);
    row->addWidget(SluimerLbl);
    row->addWidget(SluimerTijd);
    row->addStretch();
}

int SluimerPanel::minutes() const
{
    return SluimerTijd->currentData().toInt();
}

void SluimerPanel::setKeyGuard(KeyGuard guard)
{
    m_guard = std::move(guard);
}

void SluimerPanel::alignWith(QWidget *other)
{
    const int width = qMax(other->sizeHint().width(), Sluimer_Btn->sizeHint().width());
    other->setMinimumWidth(width);
    Sluimer_Btn->setMinimumWidth(width);
}

void SluimerPanel::keyPressed()
{
    if (m_guard && !m_guard())
        return;
    Sluimer_Btn->click();
}
