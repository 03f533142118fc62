// The position dialog that places the main window on the screen.
#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QSlider;
class QToolButton;
namespace Core {
class AppointmentBook;
}

class TPositieBox : public QDialog
{
    Q_OBJECT
public:
    // Places `window`, whose place "OK" stores in the book's appointments file.
    TPositieBox(QWidget &window, Core::AppointmentBook &book, QWidget *parent = nullptr);

    // Fits the sliders and labels to the screen and the window, and remembers where the window
    // is now, for "Annuleren". Moves nothing.
    void prepare();
    // Prepares the dialog and shows it modally.
    void showDialog();

public Q_SLOTS:
    void Horizontaal_TrackBarChange();
    void Verticaal_TrackBarChange();
    void Centreer_BtnClick();
    void LinksBoven_BtnClick();
    void RechtsBoven_BtnClick();
    void LinksOnder_BtnClick();
    void RechtsOnder_BtnClick();
    void Ok_BtnClick();
    void Annuleren_BtnClick();
    // Puts the window back where it was, whatever cancels the dialog: Annuleren, Escape or the
    // close box.
    void reject() override;

private:
    bool Horizontaal_TrackBarKeyDown(const QKeyEvent *event);
    QRect screenRect() const;
    void setSliders();
    void toCorner(int links, int top);

    QWidget &m_window;
    Core::AppointmentBook &m_book;
    // Where the window was when the dialog opened, for "Annuleren".
    int OudeLeft = 0;
    int OudeTop = 0;

public:
    QSlider *Horizontaal_TrackBar = nullptr;
    QSlider *Verticaal_TrackBar = nullptr;
    QLabel *H1 = nullptr;
    QLabel *H2 = nullptr;
    QLabel *H_Lbl = nullptr;
    QLabel *V1 = nullptr;
    QLabel *V2 = nullptr;
    QLabel *V_Lbl = nullptr;
    QLabel *Hoeken_Lbl = nullptr;
    QLabel *Help_Lbl = nullptr;
    QToolButton *Centreer_Btn = nullptr;
    QToolButton *LinksBoven_Btn = nullptr;
    QToolButton *RechtsBoven_Btn = nullptr;
    QToolButton *LinksOnder_Btn = nullptr;
    QToolButton *RechtsOnder_Btn = nullptr;
    QToolButton *Ok_Btn = nullptr;
    QToolButton *Annuleren_Btn = nullptr;
};
