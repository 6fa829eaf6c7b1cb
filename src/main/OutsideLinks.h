// The outside pages and mail addresses that the main window's links open.
// Values put into an address are percent-encoded, and only web addresses
// (http, https) or the configured mail addresses are ever handed to the
// desktop; nothing builds a command line.
#pragma once

#include <QString>
#include <QUrl>

// The address held in a stored hyperlink ("display text#address#"):
// everything after the first "#" with every "#" left out; "" without "#".
QString hyperlinkAddress(const QString &stored);

// The company's own site from its stored address; an address without a
// scheme is a web address ("www.x.es"). Invalid unless it is http or https.
QUrl companySiteUrl(const QString &address);
// The company-information page of a company by its code on that site (the
// "sites/information" setting); invalid for an empty code.
QUrl informationPageUrl(const QString &code);
// A web address given as text; invalid unless it is http or https.
QUrl webUrl(const QString &address);
// The program's own web site.
QUrl productSiteUrl();
// A new message to the suggestions mailbox, and to the closing-price mailbox.
QUrl suggestionsMailUrl();
QUrl closingPricesMailUrl();
