// A retrieved mail of 4 MB whose quoted-printable attachment is 1,300,000
// one-letter lines: the POP3 framing of the retrieval, the split into header
// and body and the attachment taken out and decoded, against the least any
// reading of it does (the same bytes decoded from windows-1252 and copied
// once).
#include "import/MailAttachment.h"
#include "import/MailMessage.h"
#include "import/Pop3Reply.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 1'300'000;

// The retrieval as the server sends it: status, the message's lines, ".".
const QByteArray &retrieval()
{
    static const QByteArray bytes = [] {
        QByteArray r = "+OK\r\n"
                       "From: \"Tolvena Pelmaro\" <a@b>\r\nSubject: Cierres\r\n"
                       "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                       "--b\r\nContent-Type: text/plain; name=\"060109.txt\"\r\n"
                       "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
        r.reserve(r.size() + kLines * 3 + 16);
        for (int i = 0; i < kLines; ++i) {
            r += char('a' + i % 26);
            r += "\r\n";
        }
        r += "--b--\r\n.\r\n";
        return r;
    }();
    return bytes;
}

void BM_MailOfShortQuotedPrintableLines(benchmark::State &state)
{
    retrieval(); // made before the timing
    for (auto _ : state) {
        Pop3ReplyReader reader;
        reader.expectMultiLine();
        reader.feed(retrieval());
        const std::optional<Pop3Reply> reply = reader.takeReply();
        CMessage message;
        message.CreateFromText(decodeWindows1252(reply->data));
        const MailAttachment::Extraction found = MailAttachment::extractAttachment(message.MessageBody());
        // Decoded, the file passes the cap of one attachment.
        if (found.outcome != MailAttachment::Extraction::Outcome::TooLarge)
            state.SkipWithError("the attachment was not decoded whole");
        benchmark::DoNotOptimize(found.fileName.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * retrieval().size());
}
BENCHMARK(BM_MailOfShortQuotedPrintableLines)->Unit(benchmark::kMillisecond);

void BM_MailOfShortQuotedPrintableLines_Baseline(benchmark::State &state)
{
    retrieval();
    for (auto _ : state) {
        const QString text = decodeWindows1252(retrieval());
        QByteArray copy = text.toLatin1();
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * retrieval().size());
}
BENCHMARK(BM_MailOfShortQuotedPrintableLines_Baseline)->Unit(benchmark::kMillisecond);

} // namespace
