#pragma once

#include "plovaglobal.h"

#include <senk/bmodule.h>

#include <QPointer>

class QWidget;

namespace plova {

// The root module of the main module library: binds "plova", publishes the library's
// resources under the alias "plova", keeps the display awake, creates the nine submodules in
// their fixed order and asks before the main window closes.
class PLOVA_EXPORT Plova : public senk::BModule
{
public:
    explicit Plova(QObject *parent = nullptr);
    ~Plova() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    QString name() const override;

    void setup() override;
    void init() override;
    void idle() override;
    void detach() override;

    // The question asked before the station closes.
    static QString exitQuestion();

private:
    QPointer<QWidget> m_window;
};

} // namespace plova

// The entry point the host resolves by this exact name.
extern "C" PLOVA_EXPORT senk::BModule *newModule(QObject *parent);
