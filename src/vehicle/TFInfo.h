#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

#include <functional>

class TDM1;
class DBEdit;
class DBDateEdit;
class DBImage;
class QLineEdit;
class QPushButton;

// The basic vehicle info window: every box is bound to the current row of the
// shared vehicle table. Nothing reaches the database until "OK"; every way
// out of the window drops what was not written.
class TFInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFInfo(TDM1& dm, QWidget* parent = nullptr);

    // The window's controls, built by the constructor and owned by the window.
    struct Ui {
        QPushButton* GOk = nullptr; // "OK": takes every box's text, writes the vehicle and closes
        QPushButton* Odust = nullptr; // "Cancel", shown for a new vehicle only: closes, dropping it
        QPushButton* Button4 = nullptr; // "Picture 1...": loads a picture file into the first slot
        QPushButton* Button5 = nullptr; // "Picture 2...": the same for the second slot
        QPushButton* Button6 = nullptr; // "Picture 3...": the same for the third slot
        // The boxes bound to the vehicle's fields, by field name (each box's object name).
        QMap<QString, DBEdit*> edits;
        QMap<QString, DBDateEdit*> dates;
        // The pictures below the three buttons (object names Slika1..Slika3).
        DBImage* pictures[3] = {nullptr, nullptr, nullptr};
    };
    Ui ui;

    void GOkClick();
    void OdustClick();
    void Button4Click() { pictureClick(1); }
    void Button5Click() { pictureClick(2); }
    void Button6Click() { pictureClick(3); }

    // Shown by the opener for a new vehicle; it also answers Esc while shown.
    void setCancelVisible(bool visible);

    // Asks for the picture file of a slot (1..3); empty when cancelled. The
    // default is the open-picture dialog; tests put their own file here.
    std::function<QString(int slot)> choosePictureFile;

    // The box bound to a field, for the opener and for tests.
    DBEdit* edit(const QString& field) const { return ui.edits.value(field); }
    DBDateEdit* dateEdit(const QString& field) const { return ui.dates.value(field); }
    DBImage* picture(int slot) const { return ui.pictures[slot - 1]; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormClose();
    void pictureClick(int slot);
    QString askPictureFile(int slot);
    QWidget* basicPanel();
    QWidget* userPanel();
    QWidget* servicePanel();
    QWidget* insurancePanel();
    QWidget* equipmentPanel();
    QWidget* picturesPanel();
    DBEdit* addEdit(const QString& field, const QString& label);
    DBDateEdit* addDate(const QString& field, const QString& label);
    static int flagBoxWidth(const QLineEdit* box);

    TDM1& m_dm;
    QString m_pictureDirs[3]; // each picture's dialog remembers its own folder
};
