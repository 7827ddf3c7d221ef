/*
 * Builds the modal window that edits the basic record of the current vehicle. The constructor lays
 * out six bold group-box panels in three columns, and each panel creates its bound boxes through
 * addEdit or addDate, which register them by field name in ui.edits and ui.dates. "OK" makes each
 * registered box commit its typed text and stops at the first refusal; only then does it ask
 * BasicInfoActions to save, and it closes only when that succeeds. Every close goes through done,
 * which calls BasicInfoActions::discardVehicle first. The picture buttons ask the replaceable
 * choosePictureFile hook for a file, and its default remembers one folder per slot.
 */
#include "vehicle/TFInfo.h"

#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBImage.h"
#include "controls/ErrorGuard.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "vehicle/BasicInfoActions.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace {

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Right alignment makes each caption end against its box in the next grid column.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QGroupBox* panel(const QString& caption)
{
    // The box is created without a parent; it gets one when its layout is set on the window.
    auto* box = new QGroupBox(caption);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

// Children of a bold group box would inherit the bold caption font.
void plainFont(QWidget* w)
{
    QFont f = w->font();
    // Clearing bold sets that attribute on the widget itself, so the bold group-box font no longer
    // reaches it through inheritance.
    f.setBold(false);
    w->setFont(f);
}

} // namespace

TFInfo::TFInfo(TDM1& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FInfo"));
    setWindowTitle(QStringLiteral("Basic vehicle info"));
    setModal(true);

    // Three columns: the basic panel sits top-aligned on the left, with user, service and
    // insurance in the middle and equipment and pictures on the right. The trailing stretches keep
    // the panels packed at the top.
    auto* columns = new QHBoxLayout;
    columns->addWidget(basicPanel(), 0, Qt::AlignTop);

    auto* middle = new QVBoxLayout;
    middle->addWidget(userPanel());
    middle->addWidget(servicePanel());
    middle->addWidget(insurancePanel());
    middle->addStretch(1);
    columns->addLayout(middle);

    auto* right = new QVBoxLayout;
    right->addWidget(equipmentPanel());
    right->addWidget(picturesPanel());
    right->addStretch(1);
    columns->addLayout(right);

    ui.GOk = new QPushButton(QStringLiteral("OK"), this);
    ui.GOk->setObjectName(QStringLiteral("GOk"));
    // As the default button, "OK" answers Enter from any box in the window.
    ui.GOk->setDefault(true);
    ui.GOk->setMinimumWidth(90);
    ui.Odust = new QPushButton(QStringLiteral("Cancel"), this);
    ui.Odust->setObjectName(QStringLiteral("Odust"));
    // Without auto-default, focus on Cancel cannot take Enter away from "OK".
    ui.Odust->setAutoDefault(false);
    ui.Odust->setMinimumWidth(90);
    // Cancel starts hidden, and only setCancelVisible shows it.
    ui.Odust->hide();
    // Commit and save run through ErrorGuard, as the picture buttons do, so an exception is
    // reported where it stops and the next click still works. Cancel only rejects, so it is
    // connected directly.
    ErrorGuard::connect(ui.GOk, &QPushButton::clicked, this, [this] { GOkClick(); });
    connect(ui.Odust, &QPushButton::clicked, this, &TFInfo::OdustClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ui.GOk);
    buttons->addWidget(ui.Odust);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addLayout(buttons);

    // This is the default chooser, set last; code that needs another file source assigns its own
    // function after construction.
    choosePictureFile = [this](int slot) { return askPictureFile(slot); };
}

namespace {
// The label a message names a box by: "Power (Kw):" -> "Power (Kw)".
QString captionOf(const QString& label)
{
    QString caption = label;
    // All trailing colons go, so "Valid until::" becomes "Valid until".
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}
} // namespace

DBEdit* TFInfo::addEdit(const QString& field, const QString& label)
{
    // The box is bound to the field of the shared vehicle table. Its object name is the field
    // name, so lookups by name and the edits map agree. A second box for the same field would
    // replace the first in the map.
    auto* e = new DBEdit(m_dm.TVozilo_Osnovno, field);
    e->setObjectName(field);
    e->setCaption(captionOf(label));
    plainFont(e);
    ui.edits.insert(field, e);
    return e;
}

DBDateEdit* TFInfo::addDate(const QString& field, const QString& label)
{
    auto* e = new DBDateEdit(m_dm.TVozilo_Osnovno, field);
    e->setObjectName(field);
    e->setCaption(captionOf(label));
    plainFont(e);
    ui.dates.insert(field, e);
    return e;
}

QWidget* TFInfo::basicPanel()
{
    QGroupBox* box = panel(QStringLiteral("Basic vehicle info"));
    auto* grid = new QGridLayout(box);
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("Vehicle type:"), Fields::Vozilo_Osnovno::Vrsta_Vozila},
        {QStringLiteral("Brand name:"), Fields::Vozilo_Osnovno::Marka_Vozila},
        {QStringLiteral("Series:"), Fields::Vozilo_Osnovno::Tip_Vozila},
        {QStringLiteral("Vehicle model:"), Fields::Vozilo_Osnovno::Model_Vozila},
        {QStringLiteral("Vehicle color:"), Fields::Vozilo_Osnovno::Boja_Vozila},
        {QStringLiteral("VIN:"), Fields::Vozilo_Osnovno::Broj_Sasije},
        {QStringLiteral("Manufacturer:"), Fields::Vozilo_Osnovno::Proizvodac},
        {QStringLiteral("Year of manuf.:"), Fields::Vozilo_Osnovno::Godina_Proizvodnje},
        {QStringLiteral("Engine type:"), Fields::Vozilo_Osnovno::Vrsta_Motora},
        {QStringLiteral("Power (Kw):"), Fields::Vozilo_Osnovno::Snaga},
        {QStringLiteral("Engine displac.:"), Fields::Vozilo_Osnovno::Radni_Obujam},
        {QStringLiteral("Tire size:"), Fields::Vozilo_Osnovno::Velicina_Guma},
        {QStringLiteral("Driver's license:"), Fields::Vozilo_Osnovno::Broj_Prometne_Dozvole},
        {QStringLiteral("License plates:"), Fields::Vozilo_Osnovno::Registracija},
        {QStringLiteral("Contract:"), Fields::Vozilo_Osnovno::Ugovor},
        {QStringLiteral("Additional note:"), Fields::Vozilo_Osnovno::Napomena},
    };
    for (int i = 0; i < rows.size(); ++i) {
        QLabel* label = fieldLabel(rows[i].first, box);
        plainFont(label);
        grid->addWidget(label, i, 0);
        DBEdit* e = addEdit(rows[i].second, rows[i].first);
        e->setMinimumWidth(170);
        // With these 16 rows, indices 0 to 2 are type, brand and series. The last two, 14 and 15,
        // are the contract and the note, which get dark red text.
        if (i < 3) {
            // What identifies the vehicle stands out.
            QFont f = e->font();
            f.setBold(true);
            e->setFont(f);
            e->setStyleSheet(QStringLiteral("QLineEdit { color: #000080; background-color: #FFFFE1; }"));
        } else if (i >= rows.size() - 2) {
            e->setStyleSheet(QStringLiteral("QLineEdit { color: #800000; }"));
        }
        grid->addWidget(e, i, 1);
    }
    return box;
}

QWidget* TFInfo::userPanel()
{
    QGroupBox* box = panel(QStringLiteral("Vehicle user"));
    auto* grid = new QGridLayout(box);
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("First, last name:"), Fields::Vozilo_Osnovno::Korisnik_Vozila},
        {QStringLiteral("Phone:"), Fields::Vozilo_Osnovno::Mob_Telefon_Korisnika},
        {QStringLiteral("Sector:"), Fields::Vozilo_Osnovno::Sektor},
    };
    for (int i = 0; i < rows.size(); ++i) {
        QLabel* label = fieldLabel(rows[i].first, box);
        plainFont(label);
        grid->addWidget(label, i, 0);
        grid->addWidget(addEdit(rows[i].second, rows[i].first), i, 1);
    }
    return box;
}

QWidget* TFInfo::servicePanel()
{
    QGroupBox* box = panel(QStringLiteral("Service provider"));
    auto* grid = new QGridLayout(box);
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("Company name:"), Fields::Vozilo_Osnovno::Naziv_Servisa},
        {QStringLiteral("Address:"), Fields::Vozilo_Osnovno::Adresa},
        {QStringLiteral("Phone:"), Fields::Vozilo_Osnovno::Telefon_Servisa},
        {QStringLiteral("Annual maintenance (km/miles):"), Fields::Vozilo_Osnovno::Servisni_Interval},
    };
    for (int i = 0; i < rows.size(); ++i) {
        QLabel* label = fieldLabel(rows[i].first, box);
        plainFont(label);
        // Only the last row carries the long maintenance caption.
        if (i == rows.size() - 1) {
            // The long caption takes two lines, so the window fits a 1024 pixel wide screen.
            label->setWordWrap(true);
            // The minimum width holds "Annual maintenance" plus 4 pixels, so the wrap puts
            // "(km/miles):" on the second line.
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Annual maintenance")) + 4);
        }
        grid->addWidget(label, i, 0);
        DBEdit* e = addEdit(rows[i].second, rows[i].first);
        e->setMinimumWidth(150);
        grid->addWidget(e, i, 1);
    }
    return box;
}

QWidget* TFInfo::insurancePanel()
{
    QGroupBox* box = panel(QStringLiteral("Insurance policy"));
    auto* grid = new QGridLayout(box);
    QLabel* provider = fieldLabel(QStringLiteral("Provider:"), box);
    QLabel* until = fieldLabel(QStringLiteral("Valid until::"), box);
    QLabel* policy = fieldLabel(QStringLiteral("Policy number:"), box);
    for (QLabel* l : {provider, until, policy})
        plainFont(l);
    grid->addWidget(provider, 0, 0);
    // The caption comes from the label's own text, so message and label cannot drift apart.
    grid->addWidget(addEdit(Fields::Vozilo_Osnovno::Osiguranje_Tko, provider->text()), 0, 1);
    grid->addWidget(until, 1, 0);
    grid->addWidget(addDate(Fields::Vozilo_Osnovno::Osiguranje_Datum, until->text()), 1, 1);
    grid->addWidget(policy, 2, 0);
    grid->addWidget(addEdit(Fields::Vozilo_Osnovno::Osiguranje_Polica, policy->text()), 2, 1);
    return box;
}

QWidget* TFInfo::equipmentPanel()
{
    QGroupBox* box = panel(QStringLiteral("Vehicle equipment"));
    auto* grid = new QGridLayout(box);
    QLabel* yesNo = new QLabel(QStringLiteral("yes / no"), box);
    QLabel* date = new QLabel(QStringLiteral("Date"), box);
    for (QLabel* l : {yesNo, date})
        plainFont(l);
    // Row 0 holds the two column headings, so each equipment item goes one row lower (i + 1).
    grid->addWidget(yesNo, 0, 1);
    grid->addWidget(date, 0, 2);
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("First aid kit:"), QStringLiteral("Prva_Pomoc")},
        {QStringLiteral("Em. triangle:"), QStringLiteral("Trokut")},
        {QStringLiteral("Bulb kit:"), QStringLiteral("Rez_Sijalice")},
        {QStringLiteral("Tow rope:"), QStringLiteral("Uze")},
        {QStringLiteral("Fire extinguisher:"), QStringLiteral("Vart_Aparat")},
        {QStringLiteral("Beacon light:"), QStringLiteral("Rotir_Svijetlo")},
        {QStringLiteral("Booster cables:"), QStringLiteral("Audio")},
        {QStringLiteral("Spare tire:"), QStringLiteral("Prsluk")},
    };
    for (int i = 0; i < rows.size(); ++i) {
        QLabel* label = fieldLabel(rows[i].first, box);
        plainFont(label);
        grid->addWidget(label, i + 1, 0);
        DBEdit* flag =
            addEdit(rows[i].second + QStringLiteral("_DANE"), rows[i].first.chopped(1) + QStringLiteral(" (yes / no)"));
        flag->setFixedWidth(flagBoxWidth(flag));
        grid->addWidget(flag, i + 1, 1);
        DBDateEdit* d =
            addDate(rows[i].second + QStringLiteral("_Datum"), rows[i].first.chopped(1) + QStringLiteral(" (date)"));
        // The width fits a sample date text plus a fixed margin, so every date column matches.
        d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("30 Sep 2026")) + 36);
        grid->addWidget(d, i + 1, 2);
    }
    return box;
}

QWidget* TFInfo::picturesPanel()
{
    QGroupBox* box = panel(QStringLiteral("Vehicle pictures"));
    auto* grid = new QGridLayout(box);
    // The loop writes through these pointers, so the three buttons land in ui.Button4 to
    // ui.Button6 in order.
    QPushButton** buttons[] = {&ui.Button4, &ui.Button5, &ui.Button6};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QStringLiteral("Picture %1...").arg(i + 1), box);
        b->setObjectName(QStringLiteral("Button%1").arg(i + 4));
        b->setAutoDefault(false);
        plainFont(b);
        *buttons[i] = b;
        const int slot = i + 1;
        // The slot is captured by value, so each button keeps its own number 1 to 3 after the
        // loop.
        ErrorGuard::connect(b, &QPushButton::clicked, this, [this, slot] { pictureClick(slot); });
        grid->addWidget(b, 0, i);
        // The image for slot n is bound to field "Slika<n>" and stored at index n - 1, the same
        // index picture(slot) reads.
        auto* image = new DBImage(m_dm.TVozilo_Osnovno, QStringLiteral("Slika%1").arg(slot), box);
        image->setObjectName(QStringLiteral("Slika%1").arg(slot));
        image->setFixedSize(100, 100);
        ui.pictures[i] = image;
        grid->addWidget(image, 1, i, Qt::AlignHCenter);
    }
    return box;
}

int TFInfo::flagBoxWidth(const QLineEdit* box)
{
    // Room for the field's whole width of ten characters, in capitals (the widest that people type there).
    QStyleOptionFrame option;
    // The style option is filled the way a line edit fills its own, so the style computes the same
    // frame the box will draw.
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QMargins margins = box->textMargins();
    // The text width is the box's maxLength in "M" glyphs plus 4 pixels plus its text margins.
    // With maxLength 0 only the margins and frame remain.
    const QSize text(box->fontMetrics().horizontalAdvance(QString(box->maxLength(), QLatin1Char('M'))) + 4
                         + margins.left() + margins.right(),
                     box->fontMetrics().height());
    // sizeFromContents adds the style's frame and padding around that text size, and only the
    // width is used.
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, box).width();
}

void TFInfo::setCancelVisible(bool visible) { ui.Odust->setVisible(visible); }

void TFInfo::GOkClick()
{
    // A box whose text cannot be taken keeps the window open; its message has been shown.
    for (DBEdit* e : std::as_const(ui.edits))
        if (!e->commitTyped())
            return;
    for (DBDateEdit* d : std::as_const(ui.dates))
        if (!d->commitTyped())
            return;
    // When the save fails the window stays open; when it succeeds, accept leads on to done.
    if (BasicInfoActions::saveVehicle(m_dm))
        accept();
}

void TFInfo::OdustClick() { reject(); }

void TFInfo::FormClose() { BasicInfoActions::discardVehicle(m_dm); }

void TFInfo::done(int result)
{
    // Accept, reject and closing the window all end in QDialog::done, so the discard also runs
    // after a successful save.
    FormClose();
    QDialog::done(result);
}

void TFInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every opening starts in the first field, so typing goes into the record
    // and a blank typed by habit cannot press a button.
    if (DBEdit* first = edit(Fields::Vozilo_Osnovno::Vrsta_Vozila)) {
        first->setFocus(Qt::OtherFocusReason);
        // Selecting the whole text lets the first typing replace the stored value.
        first->selectAll();
    }
}

void TFInfo::keyPressEvent(QKeyEvent* event)
{
    // Plain Esc is handled here and never reaches QDialog, whose own handling would reject the
    // window. Esc with modifiers and all other keys go to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc belongs to "Cancel"; without it, Esc does nothing.
        if (!ui.Odust->isHidden())
            OdustClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFInfo::pictureClick(int slot)
{
    // An empty hook behaves like a cancelled choice and passes an empty file name.
    const QString file = choosePictureFile ? choosePictureFile(slot) : QString();
    BasicInfoActions::loadPicture(m_dm, slot, file);
}

QString TFInfo::askPictureFile(int slot)
{
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Picture %1").arg(slot), m_pictureDirs[slot - 1],
                                     QStringLiteral("Bitmaps (*.bmp);;PNG images (*.png);;JPEG images (*.jpg *.jpeg)"));
    // The folder is remembered only when a file was chosen, so cancelling keeps the previous one.
    if (!file.isEmpty())
        m_pictureDirs[slot - 1] = QFileInfo(file).absolutePath();
    return file;
}
