#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <functional>

namespace plova {

// A setting page whose form waits for the page's first show: a form of dozens of number
// fields costs the station's start nothing while nobody opens it. The build (run once, just
// before the page gets its look) makes the widgets and their connections; the form is then
// filled from the node and saves automatically. The node, its requests and the availability
// do not wait, so a page never shown still holds the controller's values. Until then
// hasForm() is false: there is nothing to fill, and a save is refused, so that nothing is
// sent.
class PLOVA_EXPORT DeferredFormPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    using mestra::BaseSettingPage::BaseSettingPage;

    // The form's own load and save, run only once the form exists.
    bool loadFromMobj() final;
    bool saveToMobj() final;

public slots:
    void render() override;

protected:
    virtual bool loadForm() { return true; }
    virtual bool saveForm() { return true; }
    void buildFormOnFirstShow(std::function<void()> build);
    bool hasForm() const { return !m_buildForm; }
    // What render() does first; a page whose render sizes parts of the form calls it before.
    void buildFormIfDue();

private:
    std::function<void()> m_buildForm;
};

} // namespace plova
