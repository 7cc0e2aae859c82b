#pragma once

#include "recordlistpage.h"

class QLabel;

namespace plova {

// What a frame list page adds to its record list: the body node that names the current
// record (null: none), and its steps after the edit step with their page titles (%1: the
// name in "_edit"), registered in this order.
struct FrameListSpec
{
    struct Step
    {
        const char *state; // "calibrate", "input_calibration", "load" or "input_load"
        const char *title;
    };
    const char *bodyNode;
    QList<Step> steps;
};

// The family of frame records (tools, work objects, user frames): a record list with the
// calibration result of the current row under it, and the calibration and load steps the
// edit step chains in before "finish". Renaming the record the body names current renames
// it in the body too.
class PLOVA_EXPORT FrameListPage : public RecordListPage
{
    Q_OBJECT
public:
    FrameListPage(const RecordListSpec &listDef, const FrameListSpec &frameDef,
                  const QString &label, QWidget *parentWidget, QObject *parent);

    // The result pane's text for a record: its frame when calibrated, else "No result".
    static QString resultText(const doral::ModuleObject *record);

public slots:
    void init() override;
    bool doFinish() override;
    void refreshResult();

private:
    void showStep(const char *state, const char *title);

    FrameListSpec m_frameDef;
    QLabel *m_lblResult = nullptr;
};

} // namespace plova
