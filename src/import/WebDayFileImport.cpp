#include "import/WebDayFileImport.h"

#include "core/windows/AddCompanyDialog.h"
#include "core/Globals.h"
#include "text/RegionalNumbers.h"
#include "core/CompanyLookup.h"
#include "platform/Services.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringDecoder>

namespace {

// A day file line is some fifty characters; anything this long is not one,
// and reading stops there as at any other malformed line.
constexpr int kMaxLineBytes = 4096;

// Quote rows of the web download carry no previous close and no change.
const QString kInsert = QStringLiteral(
    "INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Volumen, Maximo, minimo, Efect) "
    "VALUES (?, ?, 0, ?, ?, ?, ?, ?)");
const QString kDayPresent = QStringLiteral("SELECT 1 FROM bolsa WHERE Fecha = ? LIMIT 1");

// Lines of a file ending in CR, LF or CRLF, read a block at a time so that a
// file of any size or content is taken in bounded pieces.
class DayFileLines {
public:
    enum Result { Line, End, TooLong };

    explicit DayFileLines(const QString &path) : file_(path) {}
    bool open() { return file_.open(QIODevice::ReadOnly); }
    void close() { file_.close(); }

    Result next(QString *line)
    {
        QByteArray bytes;
        bool started = false;
        for (;;) {
            if (pos_ == buffer_.size()) {
                buffer_ = file_.read(64 * 1024);
                pos_ = 0;
                if (buffer_.isEmpty()) {
                    if (!started)
                        return End;
                    *line = decode(bytes);
                    return Line;
                }
            }
            if (afterCR_) {
                afterCR_ = false;
                if (buffer_.at(pos_) == '\n') {
                    ++pos_;
                    continue;
                }
            }
            // The rest of the line within this block.
            qsizetype end = pos_;
            while (end < buffer_.size() && buffer_.at(end) != '\r' && buffer_.at(end) != '\n')
                ++end;
            if (end > pos_)
                started = true;
            bytes.append(buffer_.constData() + pos_, end - pos_);
            if (bytes.size() > kMaxLineBytes)
                return TooLong;
            if (end == buffer_.size()) {
                pos_ = end;
                continue;
            }
            afterCR_ = buffer_.at(end) == '\r';
            pos_ = end + 1;
            *line = decode(bytes);
            return Line;
        }
    }

private:
    // One decoder for the whole file; the code page keeps no state between lines.
    QString decode(const QByteArray &bytes) { return decoder_.isValid() ? decoder_.decode(bytes) : decodeWindows1252(bytes); }

    QFile file_;
    QStringDecoder decoder_{"windows-1252"};
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool afterCR_ = false;
};

QString trimBlanks(const QString &s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && s.at(to - 1) == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

CompanyCreator &creatorInForce()
{
    static CompanyCreator c;
    return c;
}

void showAddCompanyDialog(const QString &ticker)
{
    AddCompanyDialog dialog;
    dialog.ABREVIATURA3->setText(ticker);
    services().showModal(&dialog);
}

void askForCompany(const QString &ticker)
{
    if (creatorInForce())
        creatorInForce()(ticker);
    else
        showAddCompanyDialog(ticker);
}

// The company of a ticker, offering to create it when it is unknown. 0 when
// the line is to be skipped.
qint64 companyOf(const QString &ticker)
{
    // An empty ticker names nothing; a dialog could not create it either.
    if (ticker.isEmpty())
        return 0;
    qint64 code = FindCompanyCode(ticker, ByTicker);
    if (code == 0 && !ticker.endsWith(QLatin1String(".D"))) {
        askForCompany(ticker);
        OpenCompanies();
        code = FindCompanyCode(ticker, ByTicker);
    }
    // Codes from 34000 up are the users' portfolio series, never a listed
    // company: a file line must not write into them.
    return code >= PortfolioCodeBase ? 0 : code;
}

} // namespace

int CuantasComas(const QString &line) { return int(line.count(QLatin1Char(','))); }

QString Enlacolumna(const QString &line, int n)
{
    int commas = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) != QLatin1Char(','))
            continue;
        if (++commas == n)
            return line.mid(start, i - start);
        start = i + 1;
    }
    return line.mid(start);
}

CompanyCreator setCompanyCreator(CompanyCreator creator)
{
    CompanyCreator previous = std::move(creatorInForce());
    creatorInForce() = std::move(creator);
    return previous;
}

bool Importa_txt_inet(const QString &path, const QDate &day)
{
    if (!QFileInfo(path).isFile())
        return false;
    QCoreApplication::processEvents();

    Database &db = gDB();
    DayFileLines lines(path);
    bool wholeFile = false;
    {
        Transaction transaction(db);
        // One row of any company is enough for the day to count as present.
        Statement &present = db.cached(kDayPresent);
        present.bind(1, day);
        const bool dayPresent = present.step();
        present.reset();

        if (!dayPresent && lines.open()) {
            const QString dayDigits = day.toString(QStringLiteral("yyyyMMdd"));
            const QString dayIso = day.toString(Qt::ISODate);
            Statement &insert = db.cached(kInsert);
            QString line;
            for (;;) {
                const DayFileLines::Result r = lines.next(&line);
                if (r == DayFileLines::End) {
                    wholeFile = true;
                    break;
                }
                if (r == DayFileLines::TooLong || CuantasComas(line) != 6)
                    break;
                if (trimBlanks(Enlacolumna(line, 2)) != dayDigits)
                    break;
                const double ultimo = SafeVal(Enlacolumna(line, 6));
                const double volumen = SafeVal(Enlacolumna(line, 7));
                double maximo = SafeVal(Enlacolumna(line, 4));
                double minimo = SafeVal(Enlacolumna(line, 5));
                // Some services leave the range empty on days without trades.
                if (maximo == 0 && ultimo != 0) {
                    maximo = ultimo;
                    minimo = ultimo;
                }
                const qint64 code = companyOf(trimBlanks(Enlacolumna(line, 1)));
                if (code == 0)
                    continue;

                insert.reset();
                insert.bindInt64(1, code);
                insert.bindText(2, dayIso);
                insert.bindDouble(3, ultimo);
                insert.bindDouble(4, volumen);
                insert.bindDouble(5, maximo);
                insert.bindDouble(6, minimo);
                insert.bindDouble(7, ultimo * volumen / 1000);
                insert.exec();
            }
            lines.close();
        }
        transaction.commit();
    }
    QFile::remove(path);
    return wholeFile;
}
