// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/AboutDlg.h"

#include "about/VerInfo.h"
#include "app/ProgramPicture.h"
#include "data/QuimbelDataModule.h"
#include "platform/Error.h"
#include "platform/os/Clock.h"
#include "platform/os/ShellOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Progress.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

// The single dialog that the main window's rented-good editing shows; the destructor sets it back
// to null when this instance goes.
TFormAboutDlg* FormAboutDlg = nullptr;

const QString TFormAboutDlg::RevealCode = QStringLiteral("QMB");
const QString TFormAboutDlg::AuthorAddress = QStringLiteral("quimbels@vorandel.fr");

namespace {

// The longest name the user may type, as Label2 tells them; SetRentedGoodText raises the edit's
// limit for a longer stored name.
constexpr int RentedGoodMaxLength = 8;

// Sizes the label to its text when it is made; a later setGeometry replaces that size, as for
// LabelCopyright and LabelBaseDeDonnees.
QLabel* Label(QWidget* parent, const QString& name, const QString& text, const QPoint& position) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(position);
    label->adjustSize();
    return label;
}

// A two-pixel sunken line across the full 367-pixel width of the group box, splitting its
// sections.
QFrame* Bevel(QWidget* parent, const QString& name, int top) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(0, top, 367, 2);
    return bevel;
}

// The pixmap is centred in the rectangle: the 32 by 32 picture in the 49 by 49 box of
// ImageQuimbels keeps about eight pixels on each side.
QLabel* Picture(QWidget* parent, const QString& name, const QRect& geometry, const QPixmap& pixmap) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setGeometry(geometry);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(pixmap);
    return picture;
}

} // namespace

// The flags give a title bar without the usual system buttons; with Escape ignored in
// keyPressEvent, BitBtnFermer is left as the way to close.
TFormAboutDlg::TFormAboutDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FVerInfo(std::make_unique<VerInfo>()) {
    setObjectName(QStringLiteral("FormAboutDlg"));
    setWindowTitle(QStringLiteral("A Propos..."));
    setFixedSize(375, 271);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    // Made first so that it is first in the tab order.
    BitBtnFermer =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Fermer"), this);
    BitBtnFermer->setObjectName(QStringLiteral("BitBtnFermer"));
    BitBtnFermer->setGeometry(128, 232, 120, 33);
    // The filter lets eventFilter see each key pressed on the button and pass it on to the reveal
    // code.
    BitBtnFermer->installEventFilter(this);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFormAboutDlg::BitBtnFermerClick);

    // BuildGroupBox creates LabelVersionNbr, so it must run before the version text is set;
    // adjustSize follows because the label was sized for empty text.
    BuildGroupBox();
    LabelVersionNbr->setText(FVerInfo->GetFileVersion());
    LabelVersionNbr->adjustSize();
}

// The global is cleared only when it names this dialog, so destroying any other instance leaves it
// alone.
TFormAboutDlg::~TFormAboutDlg() {
    if (FormAboutDlg == this)
        FormAboutDlg = nullptr;
}

void TFormAboutDlg::BuildGroupBox() {
    GroupBoxAbout = new QGroupBox(this);
    GroupBoxAbout->setObjectName(QStringLiteral("GroupBoxAbout"));
    GroupBoxAbout->setGeometry(4, -2, 367, 219);

    ImageQuimbels = Picture(GroupBoxAbout, QStringLiteral("ImageQuimbels"), QRect(14, 16, 49, 49),
                            ProgramPicture().pixmap(32, 32));
    LabelQuimbels = new QLabel(QStringLiteral("Quimbels"), GroupBoxAbout);
    LabelQuimbels->setObjectName(QStringLiteral("LabelQuimbels"));
    // Starts from the dialog's font, so the title keeps its family and only becomes 32 pixels and
    // bold.
    QFont titleFont = font();
    titleFont.setPixelSize(32);
    titleFont.setBold(true);
    LabelQuimbels->setFont(titleFont);
    LabelQuimbels->move(109, 16);
    LabelQuimbels->adjustSize();
    LabelV = Label(GroupBoxAbout, QStringLiteral("LabelV"), QStringLiteral("Version :"), {140, 51});
    LabelVersionNbr = Label(GroupBoxAbout, QStringLiteral("LabelVersionNbr"), QString(), {188, 51});
    LabelCopyright = Label(GroupBoxAbout, QStringLiteral("LabelCopyright"),
                           QStringLiteral("Copyright © Vorandel"), {87, 80});
    // Keeps the height adjustSize gave but fixes the width to 194, so the centred text sits
    // between x 87 and 281.
    LabelCopyright->setGeometry(87, 80, 194, LabelCopyright->height());
    LabelCopyright->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Drawn in dark blue with a pointing cursor; the filter installed below turns a left-button
    // release on it into LabelAdresseMailClick.
    LabelAdresseMail = Label(GroupBoxAbout, QStringLiteral("LabelAdresseMail"), AuthorAddress, {134, 96});
    QPalette mailPalette = LabelAdresseMail->palette();
    mailPalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    LabelAdresseMail->setPalette(mailPalette);
    LabelAdresseMail->setCursor(Qt::PointingHandCursor);
    LabelAdresseMail->installEventFilter(this);

    Bevel1 = Bevel(GroupBoxAbout, QStringLiteral("Bevel1"), 112);
    Label1 = Label(GroupBoxAbout, QStringLiteral("Label1"), QStringLiteral("Designation du Bien Loue :"),
                   {12, 128});
    // Only a start value: EditRentedGoodName sets the stored name through SetRentedGoodText before
    // it shows the dialog.
    EditNombienLoue = new QLineEdit(QStringLiteral("CHAMBRE"), GroupBoxAbout);
    EditNombienLoue->setObjectName(QStringLiteral("EditNombienLoue"));
    EditNombienLoue->setGeometry(148, 127, 89, 14);
    EditNombienLoue->setFrame(false);
    EditNombienLoue->setMaxLength(RentedGoodMaxLength);
    Label2 =
        Label(GroupBoxAbout, QStringLiteral("Label2"), QStringLiteral("(8 caracteres maximum)"), {244, 128});
    LabelBaseDeDonnees = Label(GroupBoxAbout, QStringLiteral("LabelBaseDeDonnees"), QString(), {12, 143});
    // The fixed width of 343 is what ShowDatabaseInUse elides the text to.
    LabelBaseDeDonnees->setGeometry(12, 143, 343, 14);
    // Made after the program's picture so that it lies over it.
    ImageMoi = Picture(GroupBoxAbout, QStringLiteral("ImageMoi"), QRect(21, 20, 35, 41),
                       QIcon(QStringLiteral(":/about/ImageMoi.svg")).pixmap(35, 41));
    // Hidden until the reveal code is typed; FormShow hides it again at each showing.
    ImageMoi->hide();
    Bevel2 = Bevel(GroupBoxAbout, QStringLiteral("Bevel2"), 160);

    SpeedButtonArchiver = new QToolButton(GroupBoxAbout);
    SpeedButtonArchiver->setObjectName(QStringLiteral("SpeedButtonArchiver"));
    SpeedButtonArchiver->setAutoRaise(true);
    SpeedButtonArchiver->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SpeedButtonArchiver->setText(QStringLiteral("Archiver les Donnees ..."));
    SpeedButtonArchiver->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButtonArchiver->setGeometry(27, 176, 313, 33);
    connect(SpeedButtonArchiver, &QToolButton::clicked, this, &TFormAboutDlg::SpeedButtonArchiverClick);
}

// A stored name of five letters leaves the limit at 8; one of eleven letters raises it to 11. The
// limit is set before the text because QLineEdit cuts a text longer than its limit.
void TFormAboutDlg::SetRentedGoodText(const QString& name) {
    // The limit holds what the user types. A longer name, stored by other means, is shown whole so
    // that closing the dialog without a change leaves it as it was.
    EditNombienLoue->setMaxLength(std::max<int>(RentedGoodMaxLength, static_cast<int>(name.size())));
    EditNombienLoue->setText(name);
}

QString TFormAboutDlg::GetRentedGoodText() const {
    return EditNombienLoue->text();
}

void TFormAboutDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every showing starts on the close button, where the code is typed.
    BitBtnFermer->setFocus();
    FormShow();
}

// QDialog's own handling would reject the dialog on Escape; accepting the event here stops that,
// and every other key still goes to QDialog.
void TFormAboutDlg::keyPressEvent(QKeyEvent* event) {
    // The dialog has no cancel key: the close button is the way out.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormAboutDlg::eventFilter(QObject* watched, QEvent* event) {
    // A key's text can hold several characters, each fed in turn, or none for keys such as arrows,
    // which then add nothing to TypedKeys.
    if (watched == BitBtnFermer && event->type() == QEvent::KeyPress) {
        for (const QChar key : static_cast<QKeyEvent*>(event)->text())
            BitBtnFermerKeyPress(key);
    } else if (watched == LabelAdresseMail && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        LabelAdresseMailClick();
    }
    // Nothing is stopped here: the result is whatever QDialog's own filter gives.
    return QDialog::eventFilter(watched, event);
}

void TFormAboutDlg::FormShow() {
    // Clearing TypedKeys at each showing gives the code a fresh start; one wrong key earlier would
    // otherwise keep it from ever matching.
    TypedKeys.clear();
    ImageMoi->hide();
    ShowDatabaseInUse();
}

void TFormAboutDlg::ShowDatabaseInUse() {
    // With no data module, both the label and its tooltip are emptied rather than keeping an older
    // text.
    const QString text = DataModuleQuimbel != nullptr
                             ? QStringLiteral("Base de données : ") + DataModuleQuimbel->DatabaseDescription()
                             : QString();
    // A long folder or server name is cut in the middle; its whole text is in the tooltip.
    LabelBaseDeDonnees->setText(
        LabelBaseDeDonnees->fontMetrics().elidedText(text, Qt::ElideMiddle, LabelBaseDeDonnees->width()));
    LabelBaseDeDonnees->setToolTip(text);
}

void TFormAboutDlg::BitBtnFermerClick() {
    close();
}

void TFormAboutDlg::BitBtnFermerKeyPress(QChar key) {
    // With a three-character code, the first three characters typed since showing must be exactly
    // its characters. After one wrong key, TypedKeys is different or longer and cannot match until
    // FormShow clears it.
    TypedKeys.append(key);
    if (TypedKeys == RevealCode)
        ImageMoi->show();
}

void TFormAboutDlg::LabelAdresseMailClick() {
    ShellOpen(QUrl(QStringLiteral("mailto:") + AuthorAddress));
}

void TFormAboutDlg::SpeedButtonArchiverClick() {
    TADOConnection& connection = DataModuleQuimbel->ADOConnection;
    // The archive is proposed beside the database the program opened.
    const QString folder = DataModuleQuimbel->ArchiveFolder();
    // The proposed name is two digits each of year, month and day, an underscore, then hours,
    // minutes and seconds, so archives made in one century sort by when they were made.
    const QString proposedName = Clock::Now().toString(QStringLiteral("yyMMdd_hhmmss"));
    const QString path = SaveFileName(this, QStringLiteral("Archivage des Donnees"), folder, proposedName,
                                      QStringLiteral("Archives Quimbels (*.mdb)"), QStringLiteral("mdb"),
                                      ofOverwritePrompt | ofPathMustExist);
    // An empty path ends the archiving before the connection is touched.
    if (path.isEmpty())
        return;

    // Keep-connection is off for the copy and is set back on below, whether the copy succeeded or
    // threw EQuimbelsError.
    connection.SetKeepConnection(false);
    bool archived = true;
    try {
        // A large database takes a while to copy: the user sees it go and may stop it, which
        // leaves no file and needs no message.
        TProgress progress(this, QStringLiteral("Archivage des Donnees"),
                           QStringLiteral("Archivage de la base de données..."));
        // Each step reports how much is done out of the total to the progress window, and the
        // value Step returns goes back to WriteArchive.
        DataModuleQuimbel->WriteArchive(
            path, [&progress](qint64 done, qint64 total) { return progress.Step(done, total); });
    } catch (const EQuimbelsError&) {
        archived = false;
    }
    connection.SetKeepConnection(true);
    if (!archived)
        MessageBox(this, QStringLiteral("L'archivage a échoué."), QStringLiteral("Erreur"),
                   TMsgDlgType::Error, mbOK);
}
