#!/usr/bin/env python3
"""Writes the mails the mail import tests read, built with Python's own
email package as a mail program builds them: a day file attached as base64,
as quoted-printable and as 7bit, and two attachments that cannot be decoded;
and the day file itself (060102.txt), which the first two decode to.

Run it from anywhere; it rewrites the files beside it:
    python3 tests/import/mail/make_mails.py
"""
import os
from email.message import EmailMessage
from email.policy import SMTP

HERE = os.path.dirname(os.path.abspath(__file__))

# A day file as the program writes it: windows-1252, CR LF line ends, one
# accented name and a line that starts with a dot.
DAY_FILE = ("02/01/2006\r\n"
            "TEF,12.10,12.25,1.24,1500000,12.30,12.05,18375.5\r\n"
            "ENAG\u00c1S,15.00,15.20,1.33,800000,15.30,14.90,12160\r\n"
            ".SAN,8.10,8.20,1.23,2000000,8.25,8.05,16400\r\n").encode("cp1252")


def mail(name, cte, payload=DAY_FILE, subject=None):
    m = EmailMessage()
    m["From"] = '"Tolvena Pelmaro" <cierres@example.org>'
    m["To"] = "ana@example.org"
    m["Subject"] = subject or "Cierres 2-1-2006 (%s)" % cte
    m["Date"] = "Mon, 02 Jan 2006 20:00:00 +0100"
    m["Message-ID"] = "<%s@example.org>" % name
    m.set_content("Cierres del 2 de enero de 2006.\n")
    if cte in ("base64", "quoted-printable", "7bit"):
        m.add_attachment(payload, maintype="text", subtype="plain", filename="060102.txt", cte=cte)
    else:
        m.add_attachment(payload, maintype="text", subtype="plain", filename="060102.txt")
    # A fixed boundary, so that the files come out the same at every run.
    m.set_boundary("=_Parte_" + name)
    return m


def write(name, message, edit=None):
    data = message.as_bytes(policy=SMTP)
    if edit:
        data = edit(data)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    # The day file itself: what decoding any of the mails must give back.
    with open(os.path.join(HERE, "060102.txt"), "wb") as f:
        f.write(DAY_FILE)
    write("base64.eml", mail("base64", "base64"))
    write("quoted-printable.eml", mail("quoted-printable", "quoted-printable"))
    # 7bit holds ASCII only: the accented name is left out of this one.
    write("7bit.eml", mail("7bit", "7bit", DAY_FILE.replace(b"ENAG\xc1S", b"ENAGAS")))

    # Base64 whose text is broken: a character outside the alphabet.
    def break_base64(data):
        head, sep, rest = data.partition(b"Content-Disposition: attachment")
        body_start = rest.index(b"\r\n\r\n") + 4
        return head + sep + rest[:body_start] + b"@@" + rest[body_start + 2:]
    write("broken-base64.eml", mail("broken-base64", "base64", subject="Cierres rotos"), break_base64)

    # An encoding the import does not know.
    def uuencode(data):
        return data.replace(b"Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment",
                            b"Content-Transfer-Encoding: x-uuencode\r\nContent-Disposition: attachment")
    write("x-uuencode.eml", mail("x-uuencode", "base64", subject="Cierres uuencode"), uuencode)


if __name__ == "__main__":
    main()
