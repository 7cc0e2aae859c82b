/*
 * Runs a page's stored form build once, at its first render, then turns on auto-save and fills the
 * form from the node when that node exists.
 */
#include "deferredformpage.h"

#include <core/doral.h>

#include <utility>

namespace plova {

void DeferredFormPage::buildFormOnFirstShow(std::function<void()> build)
{
    m_buildForm = std::move(build);
}

void DeferredFormPage::buildFormIfDue()
{
    if (!m_buildForm)
        return;
    // Emptied before build runs, so hasForm() is already true inside the build and later renders
    // skip it.
    const std::function<void()> build = std::exchange(m_buildForm, nullptr);
    build();
    enableAutoSave(true, nullptr);
    LoadGuard guard(this);
    if (doral::exists(mobj()))
        loadForm();
}

bool DeferredFormPage::loadFromMobj()
{
    return !hasForm() || loadForm();
}

bool DeferredFormPage::saveToMobj()
{
    return hasForm() && saveForm();
}

void DeferredFormPage::render()
{
    buildFormIfDue();
    mestra::BaseSettingPage::render();
}

} // namespace plova
