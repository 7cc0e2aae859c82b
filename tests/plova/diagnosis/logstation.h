#pragma once

// The log module of the controller-facing log tests, run up to its render stage inside a
// host window, with its pages reached by their place in the side tree.

#include "hostwindow.h"

#include "diagnosis/controllerrequestqueue.h"
#include "diagnosis/log.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>

#include <QtTest>

#include <memory>

struct LogStation {
    HostWindow host;
    std::unique_ptr<plova::Log> log;

    LogStation()
    {
        log = std::make_unique<plova::Log>();
        log->runToState(senk::BModule::Render);
        host.centre->showPage(log->submodules().value(0)->wgt());
        host.window()->show();
    }
    ~LogStation() { log.reset(); }

    template <typename Page>
    Page *page() const
    {
        for (senk::BModule *module : log->submodules()) {
            if (auto *page = qobject_cast<Page *>(module))
                return page;
        }
        return nullptr;
    }
    void show(mestra::BasePage *page) const
    {
        host.centre->showPage(page->wgt());
        page->wgt()->show();
    }
};

// Everything sent before has been answered: rcsim answers in order. Alarm requests wait in
// their queues until the one before is answered, so those are emptied first.
inline void settleController()
{
    for (const char *name : {"system.alarm.query", "system.alarm.statis"}) {
        const auto *queue = plova::ControllerRequestQueue::forRequest(QLatin1String(name));
        QTRY_COMPARE(queue->pending(), 0);
    }
    QVERIFY(doral::exists(mestra::ControllerManager::instance()->execRequest(
        QStringLiteral("system"), QStringLiteral("state.get_motor"), {})));
}
