#ifndef DORAL_UPDATE_LISTING_H
#define DORAL_UPDATE_LISTING_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace doral_update {

// What the browsing page takes from a server's folder listing: the links, never the page.
struct ListingLink {
    QString text; // what the link said (plain text)
    QUrl url;     // resolved against the listing's address; http or https only
};

// The links of an HTML listing, resolved against base. Links to anything but http and https
// (javascript:, file:, mailto:, ...) are left out.
QList<ListingLink> listingLinks(const QByteArray &html, const QUrl &base);

// Our own rich text for the links: one line each, texts escaped.
QString listingRichText(const QList<ListingLink> &links);

// The fetched listing addresses, oldest first, at most 100.
class UrlHistory
{
public:
    static constexpr int Limit = 100;
    void append(const QString &url);
    // The address fetched before the newest one, removed together with the newest (Browse
    // appends it again); empty when fewer than two are kept.
    QString back();
    QStringList entries() const { return m_entries; }

private:
    QStringList m_entries;
};

} // namespace doral_update

#endif // DORAL_UPDATE_LISTING_H
