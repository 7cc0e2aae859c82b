/*
 * Builds and reads TreeData, a flat preorder copy of a ModuleObject tree in which each entry's
 * span covers itself and everything below it, and drives the two sliced jobs over it. TreeFill
 * turns data into nodes one top-level child at a time, checking its guarded node again after every
 * call that may run handlers. TreeSnapshot copies nodes one top-level child at a time and starts
 * over when the node's revision moves. XML bytes go through a fast reader first, then through
 * QXmlStreamReader, with non-UTF-8 bytes converted beforehand.
 */
#include <core/treedata.h>

#include "bytestream_p.h"
#include "treeeditor_p.h"
#include "xmlcodec_p.h"

#include <core/modulemanager.h>
#include <core/moduleobject.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QXmlStreamReader>

#include <limits>

namespace doral {

namespace {

int countNodes(const ModuleObject *node)
{
    int count = 1;
    for (const ModuleObject *child : node->cmobjs())
        count += countNodes(child);
    return count;
}

void snapshotInto(std::vector<TreeData::Entry> &entries, const ModuleObject *node)
{
    const size_t at = entries.size();
    TreeData::Entry entry;
    entry.name = node->name();
    entry.shape = quint8(node->shape());
    // Lists keep no value of their own in the copy; objects and values do.
    if (node->shape() != ModuleObject::ListShape)
        entry.value = node->get();
    entries.push_back(std::move(entry));
    for (const ModuleObject *child : node->cmobjs())
        snapshotInto(entries, child);
    // The span is known only once the children are in: a node with two leaf children sits at at,
    // the children at at+1 and at+2, so its span is 3.
    entries[at].span = int(entries.size() - at);
}

} // namespace

// Strict UTF-8 check: rejects stray continuation bytes, leads of five or more bytes, cut-off
// sequences, overlong forms (code below least), code points above 0x10ffff and surrogates.
bool isUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const uchar *>(data);
    const uchar *end = p + size;
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        uint code = 0;
        uint least = 0;
        if ((c & 0xe0) == 0xc0) {
            more = 1;
            code = c & 0x1f;
            least = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            more = 2;
            code = c & 0x0f;
            least = 0x800;
        } else if ((c & 0xf8) == 0xf0) {
            more = 3;
            code = c & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        // end - p counts the lead byte too, so a lead needing more continuations needs end - p >
        // more; a two-byte lead as the last byte gives 1 <= 1 and fails.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3f);
        }
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        p += more + 1;
    }
    return true;
}

std::vector<int> TreeData::children(int index) const
{
    std::vector<int> list;
    if (index < 0 || index >= size())
        return list;
    const int end = index + at(index).span;
    // Hops by span over each child's subtree: for [root span 4, a span 2, a1, b] the children of 0
    // are 1 and 3.
    for (int i = index + 1; i < end; i += at(i).span)
        list.push_back(i);
    return list;
}

TreeData TreeData::snapshot(const ModuleObject *node)
{
    TreeData data;
    if (node && !node->isEmptyMobj()) {
        // Room for all entries at once: a large list would otherwise be held twice while
        // its copy grows.
        data.m_entries.reserve(size_t(countNodes(node)));
        snapshotInto(data.m_entries, node);
    }
    return data;
}

TreeData TreeData::emptyList(const QString &name)
{
    TreeData data;
    Entry root;
    root.name = name;
    root.shape = quint8(ModuleObject::ListShape);
    data.m_entries.push_back(std::move(root));
    return data;
}

void TreeData::appendSnapshot(const ModuleObject *node, const QString &name)
{
    // A root must exist (emptyList); without one nothing is added.
    if (m_entries.empty() || !node)
        return;
    const size_t at = m_entries.size();
    snapshotInto(m_entries, node);
    m_entries[at].name = name;
    // The root's span must grow with each append, or children() would not reach the new subtree.
    m_entries.front().span = int(m_entries.size());
}

bool TreeData::readXml(const QByteArray &bytes, QString *why)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // Only when the fast reader fails are the bytes checked as UTF-8, after a byte-order mark, and
    // converted and read again if they are not.
    if (XmlCodec::readFast(&buffer, &m_entries, bytes.size()))
        return true;
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (!isUtf8(bytes.constData() + (bom ? 3 : 0), bytes.size() - (bom ? 3 : 0)))
        return readXml(ModuleManager::convertToUtf8(bytes), why);
    // Read through a device, which the reader decodes a piece at a time: the text of a large
    // file never exists whole beside its bytes.
    buffer.seek(0);
    QXmlStreamReader reader(&buffer);
    return XmlCodec::read(reader, &m_entries, why, bytes.size());
}

bool TreeData::readXml(const QString &text, QString *why)
{
    QXmlStreamReader reader(text);
    return XmlCodec::read(reader, &m_entries, why, text.size());
}

bool TreeData::writeXml(QIODevice *device, int indent, bool declaration) const
{
    return XmlCodec::write(device, *this, indent, declaration);
}

QByteArray TreeData::toXml(int indent, bool declaration) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeXml(&buffer, indent, declaration);
    return bytes;
}

TreeFill::TreeFill(QObject *changer, ModuleObject *node, TreeData data, Mode mode)
    : m_changer(changer), m_node(node), m_data(std::move(data)), m_mode(mode)
{
    // The top-level children are listed once; step walks them through m_next.
    m_children = m_data.children(0);
}

TreeFill::~TreeFill() = default;

bool TreeFill::isDone() const
{
    // A deleted node counts as done, so step returns true at once.
    return m_finished || !m_node;
}

bool TreeFill::step(int budgetMs)
{
    if (isDone())
        return true;
    // A changer that went away meanwhile is no longer named as the sender.
    QObject *changer = m_changer.data();
    ModuleObject *node = m_node.data();
    QElapsedTimer timer;
    timer.start();
    // The first step empties the node (Emptying), keeps the old value only if changed() is
    // watched, and applies the root's value and shape. Each of these may run handlers that delete
    // the node, hence the checks of m_node after them.
    if (!m_started) {
        m_started = true;
        if (m_mode == Emptying)
            node->clear(changer, true, false);
        if (!m_node)
            return true;
        m_old = TreeEditor::watchedValue(node);
        TreeEditor(changer).start(node, m_data);
        if (!m_node)
            return true;
    }
    // The time is checked only after a child is filled, so even a budget of 0 fills one child per
    // step.
    while (m_next < total() && m_node) {
        TreeEditor(changer).fillChild(node, m_data, m_children[size_t(m_next)], m_next);
        ++m_next;
        if (timer.elapsed() >= budgetMs)
            break;
    }
    if (m_next < total() && m_node)
        return false;
    m_finished = true;
    // The surplus is removed and the node's own change announced once, after the last child.
    if (m_node) {
        TreeEditor(changer).trim(node, m_data);
        if (m_node)
            TreeEditor::announceWrite(node, changer, m_old);
    }
    return true;
}

TreeSnapshot::TreeSnapshot(const ModuleObject *node)
{
    // An empty node is not tracked, so such a snapshot is gone from the start.
    if (node && !node->isEmptyMobj())
        m_node = node;
}

int TreeSnapshot::sliceBudget(int restarts, int budgetMs)
{
    // With MaxRestarts 3, restarts 0 to 2 keep budgetMs; from 3 on the budget is INT_MAX, so the
    // copy finishes within that step.
    return restarts >= MaxRestarts ? std::numeric_limits<int>::max() : budgetMs;
}

void TreeSnapshot::begin()
{
    const ModuleObject *node = m_node.data();
    // Starting over copies only the root and notes its current revision; the children follow in
    // step.
    m_data = TreeData();
    TreeData::Entry entry;
    entry.name = node->name();
    entry.shape = quint8(node->shape());
    if (node->shape() != ModuleObject::ListShape)
        entry.value = node->get();
    m_data.m_entries.push_back(std::move(entry));
    m_revision = node->revision();
    m_next = 0;
    m_begun = true;
}

bool TreeSnapshot::step(int budgetMs)
{
    if (m_complete || !m_node)
        return true;
    // Every write below the node moves its revision, so a moved revision means the partial copy
    // could mix two states.
    if (m_begun && m_node->revision() != m_revision) {
        ++m_restarts;
        m_begun = false;
    }
    if (!m_begun)
        begin();
    budgetMs = sliceBudget(m_restarts, budgetMs);
    QElapsedTimer timer;
    timer.start();
    const ModuleObject *node = m_node.data();
    const int total = node->cmobjCount();
    // Reserve example: the root plus a first record of 5 entries gives size 6, so with 100 records
    // 6*100*5/4+1 = 751 entries are reserved.
    while (m_next < total) {
        snapshotInto(m_data.m_entries, node->cmobj(m_next));
        // Records of a list are alike: room for all of them now, so that the copy is never
        // moved whole in one slice as it grows.
        if (m_next == 0)
            m_data.m_entries.reserve(size_t(m_data.size()) * size_t(total) * 5 / 4 + 1);
        ++m_next;
        if (timer.elapsed() >= budgetMs)
            break;
    }
    if (m_next < total)
        return false;
    // The root's span is set only when every child is in.
    m_data.m_entries[0].span = m_data.size();
    m_complete = true;
    return true;
}

TreeData TreeSnapshot::take()
{
    if (!m_complete || !m_node)
        return TreeData();
    // The data is moved out and the flags reset, so the next step begins a fresh copy.
    m_complete = false;
    m_begun = false;
    return std::move(m_data);
}

} // namespace doral
