/*
 * Builds the internal log page: a row with a file chooser and a Sync button above a read-only
 * browser whose document is passed to a Highlighter. init lists the "*.log" files of logFolder()
 * in the chooser and connects it, so that each chosen file is read through readTail and set as
 * plain text. The first file is loaded on the first showing of an enabled page.
 * updateAvailability, run when the user level changes, enables the page only from level 3 and
 * empties the view below it. logFolder reads a process-wide override that setLogFolder writes.
 */
#include "internallogpage.h"

#include "highlighter.h"

#include <core/doral.h>
#include <core/resourcemanager.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCodec>
#include <QTextDocument>
#include <QVBoxLayout>

namespace plova {

namespace {

// A function-local static, created on first use; while it is empty, logFolder falls back to the
// program folder.
QString &folderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

InternalLogPage::InternalLogPage(QWidget *parentWidget, QObject *parent)
    : mestra::BaseSettingPage(QStringLiteral("internal_log"), tr("Internal Log"), parentWidget,
                              parent)
{
    auto *outer = new QVBoxLayout(contentWgt());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *form = new QWidget(contentWgt());
    form->setObjectName(QStringLiteral("InternalLogPage"));
    outer->addWidget(form);

    auto *layout = new QVBoxLayout(form);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    auto *files = new QLabel(tr("Log Files"), form);
    files->setObjectName(QStringLiteral("lblLogFiles"));
    row->addWidget(files);
    m_files = new QComboBox(form);
    m_files->setObjectName(QStringLiteral("cmbLogFiles"));
    row->addWidget(m_files);
    m_sync = new QPushButton(tr("Sync"), form);
    m_sync->setObjectName(QStringLiteral("btnSync"));
    row->addWidget(m_sync);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
    m_view = new QTextBrowser(form);
    m_view->setObjectName(QStringLiteral("txtLogContent"));
    layout->addWidget(m_view, 1);

    // The document is a child of the view, so the view deletes it.
    m_document = new QTextDocument(m_view);
    new Highlighter(m_document);
    m_view->setDocument(m_document);
    setTitle(label());
    doral::resource()->regist(this, name(), true);
    m_sync->hide();
    // Re-checked whenever the user level changes.
    autoUpdate(true, false, false, false);
}

InternalLogPage::~InternalLogPage() = default;

QString InternalLogPage::logFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath() + QLatin1String("/log");
}

void InternalLogPage::setLogFolder(const QString &folder)
{
    folderOverride() = folder;
}

void InternalLogPage::init()
{
    // Sorted by name with case ignored. Adding items to the empty chooser makes the first one
    // current and emits currentTextChanged before the connect below, so that file is not read
    // here; the shown handler reads it.
    const QStringList files =
        QDir(logFolder())
            .entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    m_files->addItems(files);
    connect(m_files, &QComboBox::currentTextChanged, this, &InternalLogPage::showLogContent);
    connect(this, &mestra::BaseSettingPage::shown, this, [this] {
        // Below level 3 nothing is read; the first showing at level 3 loads.
        if (m_loaded || !wgt()->isEnabled())
            return;
        // Set once: after a level drop has cleared the view, a later showing reloads nothing until
        // another file is chosen.
        m_loaded = true;
        showLogContent(m_files->currentText());
    });
}

void InternalLogPage::render()
{
    mestra::BaseSettingPage::render();
}

QString InternalLogPage::readTail(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    QByteArray bytes;
    QString head;
    // For example, a 5 MB file (5242880 bytes) with the 2 MB limit is read from byte 3145728. If
    // its first newline is at index 99, 100 bytes are dropped. That leaves 3145828 bytes out,
    // shown rounded up as 3073 KB.
    if (size > maxBytes) {
        file.seek(size - maxBytes);
        bytes = file.read(maxBytes);
        // Start at a whole line: the cut may fall inside a line or a character.
        const int lineEnd = bytes.indexOf('\n');
        bytes.remove(0, lineEnd + 1);
        head = tr("... the first %1 KB of this file are not shown ...")
                   .arg((size - bytes.size() + 1023) / 1024)
               + QLatin1Char('\n');
    } else {
        bytes = file.readAll();
    }
    // Bytes are decoded with the locale's codec. A file that cannot be opened gives a null string,
    // which showLogContent leaves unset.
    return head + QTextCodec::codecForLocale()->toUnicode(bytes);
}

void InternalLogPage::showLogContent(const QString &text)
{
    // Cleared first, so an empty name or an unreadable file leaves nothing of the previous file in
    // view.
    m_view->clear();
    if (text.isEmpty())
        return;
    const QString content = readTail(logFolder() + QLatin1Char('/') + text);
    if (!content.isNull())
        m_document->setPlainText(content);
}

void InternalLogPage::updateAvailability()
{
    QWidget *page = wgt();
    if (!page)
        return;
    const int level = doral::m(QStringLiteral("mestra.r.level"))->getInt(0);
    // Clearing below level 3 keeps text loaded at a higher level from staying readable once the
    // level drops.
    if (level < 3)
        m_view->clear();
    page->setEnabled(level >= 3);
}

} // namespace plova
