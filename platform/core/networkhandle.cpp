/*
 * Cuts an incoming byte stream into packages and stores file packages on disk. feed() appends to a
 * buffer and drives a stage machine. A 5-byte header chooses JSON or file; a JSON body is parsed
 * once it is complete. A file package reads a 2-byte name length and the name, then streams its
 * data into a SaveFile, which is committed when the body ends. Raw mode skips all this and passes
 * each chunk on as it arrives. A framing error clears the buffer and the stage state, so reading
 * restarts at a header.
 */
#include <core/networkhandle.h>

#include <core/savefile.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QtEndian>

namespace doral {

NetworkHandle::NetworkHandle(QObject *parent) : QObject(parent) {}

NetworkHandle::~NetworkHandle()
{
    dropFile();
}

void NetworkHandle::setPackageType(int type)
{
    // Any value other than Raw means framed.
    m_type = type == Raw ? Raw : Framed;
}

QString NetworkHandle::safeFileName(const QString &remoteName)
{
    // Backslashes count as separators, and only the last section is kept: "..\dir\a.txt" gives
    // "a.txt". "dir/" gives an empty name and is refused, as are ".", ".." and names with control
    // characters.
    QString name = remoteName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    for (const QChar c : qAsConst(name)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
    }
    return name;
}

QString NetworkHandle::freeFileName(const QString &name)
{
    const auto taken = [](const QString &candidate) {
        const QFileInfo info(candidate);
        // A dangling symbolic link counts as taken as well, since QFileInfo::exists follows the
        // link.
        return info.exists() || info.isSymLink();
    };
    if (!taken(name))
        return name;
    // "-N" goes before the extensions: "export.tar.gz" -> "export-1.tar.gz".
    const int dot = name.indexOf(QLatin1Char('.'), 1);
    // The dot search starts at position 1, so a leading dot is not an extension: ".profile"
    // becomes ".profile-1".
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString rest = dot < 0 ? QString() : name.mid(dot);
    // Counts up from 1 until a name is free: with "a.txt" and "a-1.txt" present, the result is
    // "a-2.txt".
    for (int n = 1;; ++n) {
        const QString candidate = stem + QLatin1Char('-') + QString::number(n) + rest;
        if (!taken(candidate))
            return candidate;
    }
}

bool NetworkHandle::feed(const QByteArray &bytes)
{
    // Returns true while the stream is intact, including when it only waits for more bytes, and
    // false after a framing error. Each stage returns when its bytes are not all there; a finished
    // stage loops on to the next package in the same buffer.
    if (m_type == Raw) {
        emit rawObtained(bytes);
        return true;
    }
    m_buffer.append(bytes);
    for (;;) {
        switch (m_stage) {
        case Header:
            if (m_buffer.size() < 5)
                return true;
            if (!readHeader())
                return false;
            break;
        case JsonBody:
            // A JSON body is parsed only once it is complete, while file data is written piece by
            // piece.
            if (quint32(m_buffer.size()) < m_bodyLeft)
                return true;
            readJsonBody();
            break;
        case FileName:
            if (m_buffer.size() < 2)
                return true;
            if (!readFileName())
                return false;
            // A stage still at FileName means the name is not yet fully buffered.
            if (m_stage == FileName)
                return true;
            break;
        case FileData:
            readFileData();
            if (m_stage == FileData)
                return true;
            break;
        }
    }
}

bool NetworkHandle::readHeader()
{
    // Layout: one kind byte, then the body length as a big-endian 32-bit number. The header is
    // consumed before the kind is checked.
    const auto *data = reinterpret_cast<const uchar *>(m_buffer.constData());
    const int kind = data[0];
    const quint32 length = qFromBigEndian<quint32>(data + 1);
    m_buffer.remove(0, 5);
    m_bodyLeft = length;
    if (kind == JsonPackage) {
        if (length > MaxJsonBody)
            return fail(QStringLiteral("JSON package too long: %1 bytes").arg(length));
        m_stage = JsonBody;
        return true;
    }
    if (kind == FilePackage) {
        // A file body must at least hold its 2-byte name length.
        if (length < 2 || length > MaxFileBody)
            return fail(QStringLiteral("file package length refused: %1 bytes").arg(length));
        m_stage = FileName;
        return true;
    }
    return fail(QStringLiteral("unknown package kind: %1").arg(kind));
}

void NetworkHandle::readJsonBody()
{
    const QByteArray body = m_buffer.left(int(m_bodyLeft));
    m_buffer.remove(0, int(m_bodyLeft));
    // The stage returns to Header before parsing, so a body that is no JSON object is reported and
    // the stream carries on.
    m_stage = Header;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (document.isObject())
        emit jsonObtained(document.object());
    else
        emit packetError(QStringLiteral("JSON package is no object: %1").arg(error.errorString()));
}

bool NetworkHandle::readFileName()
{
    const quint16 length = qFromBigEndian<quint16>(m_buffer.constData());
    // The name and its length field must fit in the declared body; otherwise package boundaries
    // are lost.
    if (quint32(length) + 2 > m_bodyLeft)
        return fail(QStringLiteral("file name longer than its package"));
    if (m_buffer.size() < length + 2)
        return true;
    const QString remote = QString::fromUtf8(m_buffer.constData() + 2, length);
    m_buffer.remove(0, length + 2);
    m_bodyLeft -= length + 2;
    m_stage = FileData;
    m_fileName = safeFileName(remote);
    // A refused name still moves the stage to FileData with no file open, so the body is read and
    // discarded and the stream stays in step.
    if (m_fileName.isEmpty()) {
        emit packetError(QStringLiteral("file name refused: %1").arg(remote));
        return true;
    }
    // The working folder is the program folder: a name the peer chose must never replace
    // the station's own files (libraries, product description, settings).
    m_fileName = freeFileName(m_fileName);
    // Stored under the bare name in the working folder, atomically: a transfer cut short
    // leaves no half file behind.
    m_file = new SaveFile(m_fileName);
    // A file that will not open is handled like a refused name: its body is skipped.
    if (!m_file->open(QIODevice::WriteOnly)) {
        emit packetError(QStringLiteral("cannot store %1: %2").arg(m_fileName,
                                                                  m_file->errorString()));
        dropFile();
    }
    return true;
}

void NetworkHandle::readFileData()
{
    // Takes no more than what is left of this body; later bytes belong to the next package.
    const int n = int(qMin<quint32>(m_bodyLeft, quint32(m_buffer.size())));
    // A file missing some of its bytes is dropped at once; the rest of its body is skipped.
    QString why;
    // After dropFile() m_file is null, so the rest of the body passes through unwritten.
    if (m_file && !writeWhole(m_file, m_buffer.constData(), n, &why)) {
        emit packetError(QStringLiteral("cannot store %1: %2").arg(m_fileName, why));
        dropFile();
    }
    m_buffer.remove(0, n);
    m_bodyLeft -= quint32(n);
    if (m_bodyLeft > 0)
        return;
    m_stage = Header;
    if (!m_file)
        return;
    // The name is copied because dropFile() clears m_fileName.
    const QString name = m_fileName;
    if (commitWhole(m_file, &why))
        emit fileObtained(name);
    else
        emit packetError(QStringLiteral("cannot store %1: %2").arg(name, why));
    dropFile();
}

bool NetworkHandle::fail(const QString &text)
{
    // The stream cannot be cut into packages any more.
    m_buffer.clear();
    m_stage = Header;
    m_bodyLeft = 0;
    dropFile();
    emit packetError(text);
    return false;
}

void NetworkHandle::dropFile()
{
    if (m_file) {
        // The file is cancelled before it is deleted. The destructor also calls this, so a
        // transfer that is still open when the handle is destroyed ends the same way.
        m_file->cancelWriting();
        delete m_file;
        m_file = nullptr;
    }
    m_fileName.clear();
}

} // namespace doral
