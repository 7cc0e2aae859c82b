#pragma once

#include "plova3dglobal.h"

#include <QString>

#include <future>

class QWidget;

namespace plova_3d {

// The library with the 3-D view (OpenSceneGraph and the scene built on it), beside this one.
// Loading it costs a start some tens of milliseconds of relocations, so the module has it
// loaded on a thread of its own once the station is up, and the first page that needs a view
// before then loads it itself or waits for the load under way. Its failure leaves the pages
// without views, the rest of them working. Used from the GUI thread only; the worker only
// loads the file and looks the maker up.
class PLOVA3D_EXPORT ViewLibrary
{
public:
    // A new view following the joint node's vector, a child of parent.
    using NewView = QWidget *(*)(const QString &jointNode, QWidget *parent);

    // The station's: "plova_3d_view" beside this library.
    static ViewLibrary &instance();
    // One for the file (the platform's prefix and suffix may be left out).
    explicit ViewLibrary(const QString &file);

    // Starts loading on a worker thread unless loading has begun.
    void loadInBackground();
    // The library's view maker, loaded now or after the load under way; null when the library
    // cannot be loaded (said once in the log).
    NewView newView();
    bool loadStarted() const { return m_load.valid(); }

    // The file to load; taken when loading begins.
    QString file() const { return m_file; }
    void setFile(const QString &file) { m_file = file; }

private:
    struct Result
    {
        NewView newView = nullptr;
        QString error;
    };
    static Result load(const QString &file);

    QString m_file;
    std::shared_future<Result> m_load;
    bool m_reported = false;
};

} // namespace plova_3d
