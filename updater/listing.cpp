/*
 * Pulls the links out of an HTML listing with one regular expression. Each href and label is
 * turned into plain text, the href is resolved against the base, and only valid http or https
 * targets are kept. listingRichText builds fresh HTML from those links alone, escaping both url
 * and text. UrlHistory keeps a bounded stack of visited addresses for stepping back.
 */
#include "listing.h"

#include <QRegularExpression>

namespace doral_update {

namespace {
QString plainText(const QString &html)
{
    // Tags are removed before entities are decoded, so "&lt;b&gt;" survives as the text "<b>"
    // instead of being stripped.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.remove(tags);
    // The entities a generated listing uses; anything else stays as written.
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    // "&amp;" is decoded last, so "&amp;lt;" ends as "&lt;", not "<". simplified() trims and
    // collapses runs of whitespace.
    return text.simplified();
}
} // namespace

QList<ListingLink> listingLinks(const QByteArray &html, const QUrl &base)
{
    // The href may be double-quoted, single-quoted or unquoted, one capture each. The lazy label
    // stops at the first "</a>", and DotMatchesEverything lets it span lines.
    static const QRegularExpression anchor(
        QStringLiteral("<a\\s[^>]*?href\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))[^>]*>(.*?)</a>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QList<ListingLink> links;
    const QString text = QString::fromUtf8(html);
    auto it = anchor.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QString href = match.captured(1);
        if (href.isEmpty())
            href = match.captured(2);
        if (href.isEmpty())
            href = match.captured(3);
        // The href is entity-decoded too: "a.zip?x=1&amp;y=2" becomes "a.zip?x=1&y=2".
        href = plainText(href);
        if (href.isEmpty())
            continue;
        const QUrl url = base.resolved(QUrl(href));
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            continue;
        QString label = plainText(match.captured(4));
        // A link with no text, such as an image-only anchor, is labelled with its href.
        if (label.isEmpty())
            label = href;
        links.append({label, url});
    }
    return links;
}

QString listingRichText(const QList<ListingLink> &links)
{
    QString text;
    for (const ListingLink &link : links) {
        // toEncoded gives the percent-encoded form, which is then escaped for the attribute.
        text += QStringLiteral("<a href=\"%1\">%2</a><br>")
                    .arg(QString::fromUtf8(link.url.toEncoded()).toHtmlEscaped(),
                         link.text.toHtmlEscaped());
    }
    return text;
}

void UrlHistory::append(const QString &url)
{
    m_entries.append(url);
    // Past Limit, the oldest entries are dropped.
    while (m_entries.size() > Limit)
        m_entries.removeFirst();
}

QString UrlHistory::back()
{
    if (m_entries.size() < 2)
        return QString();
    // With [A, B, C], C is removed and B is taken and returned, leaving [A]; the caller appends B
    // again when it fetches it.
    m_entries.removeLast();
    return m_entries.takeLast();
}

} // namespace doral_update
