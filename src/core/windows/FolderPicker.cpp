#include "core/windows/FolderPicker.h"

#include "text/Colors.h"
#include "widgets/FormLayout.h"
#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "widgets/FolderList.h"
#include "widgets/LabelButton.h"
#include "platform/Services.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QStorageInfo>

QPointer<FolderPicker> FolderPicker::instance_;

FolderPicker *FolderPicker::instance()
{
    if (!instance_ || instance_->unloaded_)
        instance_ = new FolderPicker();
    return instance_;
}

FolderPicker::FolderPicker(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Examinar"));
    setWindowTitle(QStringLiteral("Examinar"));
    setFixedSize(twipsToPixels(4800), twipsToPixels(5100));

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twipsRect(180, 180, 4440, 330));
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            Drive1->addItem(volume.rootPath());
    }

    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(twipsRect(180, 600, 4440, 3780));
    connect(Dir1, &FolderList::pathChanged, this, [this](const QString &path) {
        if (!path.isEmpty())
            path_ = path;
    });

    Aceptar = new LabelButton(QStringLiteral("Aceptar"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Aceptar->setGeometry(twipsRect(2100, 4560, 1100, 300));
    Cancelar = new LabelButton(QStringLiteral("Cancelar"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setGeometry(twipsRect(3420, 4560, 1200, 300));
    for (LabelButton *b : {Aceptar, Cancelar}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setForeColor(colorFromNumber(0x00800000));
    }
    connect(Aceptar, &LabelButton::clicked, this, &FolderPicker::Aceptar_Click);
    connect(Cancelar, &LabelButton::clicked, this, &FolderPicker::Cancelar_Click);

    // Load: the folder list at the program folder, the drive list at its drive.
    const QString folder = g().programFolder;
    setDir1Path(folder);
    const int drive = Drive1->findText(QStorageInfo(folder).rootPath());
    Drive1->setCurrentIndex(drive);
    connect(Drive1, &QComboBox::currentIndexChanged, this, &FolderPicker::Drive1_Change);
}

std::optional<QString> FolderPicker::choose()
{
    g().examinarCancel = false;
    services().showModal(instance());
    if (g().examinarCancel)
        return std::nullopt;
    // Accepted, the picker is only hidden and keeps its folder; closed by its
    // close box it is unloaded, and loads again at the program folder.
    return instance()->Dir1Path();
}

void FolderPicker::setDir1Path(const QString &path)
{
    path_ = QDir(path).absolutePath();
    Dir1->setPath(path_);
}

void FolderPicker::Drive1_Change()
{
    guarded(ErrorPlace::FolderDrive, [this] {
        if (Drive1->currentIndex() >= 0)
            setDir1Path(Drive1->currentText());
    });
}

void FolderPicker::Aceptar_Click() { hide(); }

void FolderPicker::Cancelar_Click()
{
    g().examinarCancel = true;
    close();
}

void FolderPicker::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Unloaded: the next instance() starts afresh at the program folder.
    unloaded_ = true;
    deleteLater();
}

void FolderPicker::keyPressEvent(QKeyEvent *event)
{
    // Esc leaves the picker as "Cancelar" does; it would otherwise only hide
    // it, and the caller would take the folder the list happens to show.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Cancelar_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
