#pragma once

#include "filecounter.h"

#include <mestra/basesettingpage.h>

class QLabel;
class QThread;

namespace plova {

// The file management page ("file_ctrl"): how many files and kilobytes the station's
// folders "cache", "log" and "workspace" (in the current folder) hold, and a button that
// opens each in the file manager. The folders are walked on a thread of their own each time
// the page is shown; the page deletes nothing.
class PLOVA_EXPORT FileControlOptionPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    FileControlOptionPage(QWidget *parentWidget, QObject *parent = nullptr);
    ~FileControlOptionPage() override;
    // The walker, living on its own thread.
    FileCounter *counter() const { return m_counter; }

public slots:
    void updateSize(const plova::FileCounter::Sizes &sizes);
    void updateCount(const plova::FileCounter::Counts &counts);

private:
    void buildForm();
    void openFolder(const QString &folder);

    QVector<QLabel *> m_sizes;  // per folder, in the counter's order
    QVector<QLabel *> m_counts; // per folder, in the counter's order
    FileCounter *m_counter = nullptr;
    QThread *m_thread = nullptr;
};

} // namespace plova
