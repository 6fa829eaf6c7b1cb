#include "core/windows/FolderPicker.h"

#include "text/Colors.h"
#include "widgets/FormLayout.h"
#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "widgets/LabelButton.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStorageInfo>
#include <QTreeView>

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
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsToPixels(4800), twipsToPixels(5100));

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twipsRect(180, 180, 4440, 330));
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            Drive1->addItem(volume.rootPath());
    }

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QString());
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        Dir1->hideColumn(column);
    Dir1->header()->hide();
    Dir1->setGeometry(twipsRect(180, 600, 4440, 3780));
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    path_ = model_->filePath(current);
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

void FolderPicker::setDir1Path(const QString &path)
{
    path_ = QDir(path).absolutePath();
    const QModelIndex index = model_->index(path_);
    if (index.isValid()) {
        Dir1->setCurrentIndex(index);
        Dir1->scrollTo(index);
    }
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
    unloaded_ = true;
    QDialog::closeEvent(event);
}
