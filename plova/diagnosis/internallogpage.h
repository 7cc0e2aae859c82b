#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QComboBox;
class QLabel;
class QPushButton;
class QTextBrowser;
class QTextDocument;

namespace plova {

// The internal log page: the station's own log files ("*.log" in the folder "log" beside
// the program), one at a time, each line coloured by its level. Only a user of the highest
// level (3) reads them; below it the page is disabled and empty.
class PLOVA_EXPORT InternalLogPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    // A file is shown from this many bytes before its end at most, so that a large log
    // cannot hold up the window.
    static const qint64 MaxShownBytes = 2 * 1024 * 1024;

    InternalLogPage(QWidget *parentWidget, QObject *parent);
    ~InternalLogPage() override;

    // The folder the files are listed from: "<program folder>/log", unless set (tests).
    static QString logFolder();
    static void setLogFolder(const QString &folder);
    // The text shown for a file: all of it, or its last MaxShownBytes (from the first whole
    // line) after a line that says how much was left out. Null when it cannot be read.
    static QString readTail(const QString &path, qint64 maxBytes = MaxShownBytes);

public slots:
    void showLogContent(const QString &text);
    void updateAvailability() override;

protected:
    void init() override;
    void render() override;

private:
    QComboBox *m_files = nullptr;
    QPushButton *m_sync = nullptr;
    QTextBrowser *m_view = nullptr;
    QTextDocument *m_document = nullptr;
    bool m_loaded = false;
};

} // namespace plova
