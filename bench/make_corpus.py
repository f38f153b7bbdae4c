#!/usr/bin/env python3
"""Generate the message-file corpus for the listing benchmark.

Writes one folder of synthetic mail files (000001.eml ... plus a few .emlx)
outside the source tree. Every file is derived from the seed and its own
number only, so a run with the same arguments produces the same bytes. A
stamp file written last records what the folder holds; a later run with the
same arguments that finds the stamp and the files intact does nothing.

Standard library only.
"""

import argparse
import base64
import binascii
import hashlib
import html
import json
import multiprocessing
import os
import random
import re
import sys
import textwrap
import time

GENERATOR_VERSION = 1
STAMP_NAME = ".zoz-corpus-stamp"
MESSAGE_NAME = re.compile(r"^\d{6}\.emlx?$")
DEFAULT_DIR = "/tmp/zoz-bench-corpus"

KB = 1024
MB = 1024 * 1024

# Shares of the corpus, drawn per file.
SHARE_WITH_ATTACHMENTS = 0.20
SHARE_LF_ONLY = 0.10
SHARE_RAW_8BIT_HEADERS = 0.05
SHARE_ENCODED_WORDS = 0.15
SHARE_ALTERNATIVE = 0.30
SHARE_HTML_ONLY = 0.15
EMLX_EVERY = 97

# ---------------------------------------------------------------------------
# Vocabulary

FIRST_NAMES = [
    "Anna", "Ben", "Carla", "David", "Eva", "Frank", "Grace", "Hugo", "Irene",
    "Jonas", "Karin", "Leo", "Maria", "Nils", "Olga", "Paul", "Rita", "Sven",
    "Tina", "Uwe", "Vera", "Walter", "Yusuf", "Zoe", "Peter", "Susan", "Mark",
    "Laura", "Tom", "Julia", "Omar", "Priya", "Chen", "Kenji", "Fatima",
]
LAST_NAMES = [
    "Smith", "Jones", "Brown", "Miller", "Davis", "Wilson", "Taylor", "Clark",
    "Walker", "Young", "King", "Wright", "Hill", "Green", "Baker", "Adams",
    "Nelson", "Carter", "Mitchell", "Roberts", "Turner", "Phillips", "Evans",
    "Schmidt", "Fischer", "Weber", "Meyer", "Wagner", "Becker", "Rossi",
]
# Display names outside ASCII, with the charsets that can carry them.
INTL_NAMES = [
    ("José Martínez", ["iso-8859-1", "windows-1252", "utf-8"]),
    ("Zoë Müller", ["iso-8859-1", "iso-8859-15", "utf-8"]),
    ("Jürgen Weiß", ["iso-8859-1", "windows-1252", "utf-8"]),
    ("François Lefèvre", ["iso-8859-1", "windows-1252", "utf-8"]),
    ("Søren Ørsted", ["iso-8859-1", "utf-8"]),
    ("Łukasz Żółkowski", ["iso-8859-2", "utf-8"]),
    ("Dvořák Jiří", ["iso-8859-2", "windows-1250", "utf-8"]),
    ("Дмитрий Иванов", ["koi8-r", "windows-1251", "utf-8"]),
    ("Ελένη Παπαδοπούλου", ["iso-8859-7", "utf-8"]),
    ("田中 太郎", ["iso-2022-jp", "shift_jis", "utf-8"]),
    ("王小明", ["gb2312", "utf-8"]),
    ("김민수", ["euc-kr", "utf-8"]),
]
DOMAINS = [
    "example.com", "example.org", "example.net", "mail.example.com",
    "corp.example.org", "lists.example.net", "eu.example.com",
    "sales.example.org", "uni.example.edu", "example.co.uk",
]
TOPICS = [
    "Quarterly report", "Meeting notes", "Project status", "Budget review",
    "Invoice 2231", "Travel plans", "Team lunch on Friday", "Server outage",
    "Contract draft", "Weekly update", "Release schedule", "Holiday rota",
    "Customer feedback", "Design review", "Training session", "Offsite agenda",
    "Purchase order", "Security notice", "Newsletter", "Job application",
    "Minutes of the board meeting", "Performance numbers", "Shipping delay",
    "Password reset", "Welcome aboard", "Question about the API",
]
INTL_SUBJECTS = [
    ("Überweisung für März", ["iso-8859-1", "windows-1252", "utf-8"]),
    ("Réunion de l'équipe à 14h", ["iso-8859-1", "iso-8859-15", "utf-8"]),
    ("Preisänderung ab 1. Jänner", ["iso-8859-1", "utf-8"]),
    ("Año nuevo, presupuesto nuevo", ["iso-8859-1", "windows-1252", "utf-8"]),
    ("Zażółć gęślą jaźń – test", ["utf-8"]),
    ("Spotkanie w środę", ["iso-8859-2", "utf-8"]),
    ("Отчёт за квартал", ["koi8-r", "windows-1251", "utf-8"]),
    ("Συνάντηση την Τρίτη", ["iso-8859-7", "utf-8"]),
    ("会議の議事録について", ["iso-2022-jp", "shift_jis", "utf-8"]),
    ("价格表和报价单", ["gb2312", "utf-8"]),
    ("회의 일정 안내", ["euc-kr", "utf-8"]),
    ("Kostnad €250 – godkänt?", ["windows-1252", "utf-8"]),
]
SUBJECT_PREFIXES = ["", "", "", "", "Re: ", "RE: ", "Fwd: ", "FW: ", "AW: ", "Re: Re: "]

WORDS = (
    "the of and to in a is that for it as was with be by on not he this are or "
    "his from at which but have an they you were her she there been one all we "
    "their has would when if so no will more about can up out them some could "
    "other into time only new these two may first then do any like my now over "
    "such our man me even most made after also did many before must through "
    "back years where much your way well down should because each just those "
    "people how too little state good very make world still own see men work "
    "long get here between both life being under never day same another know "
    "while last might us great old year off come since against go came right "
    "used take three report meeting budget project customer invoice schedule "
    "please attached regards thanks review draft version server release team "
    "deadline contract agenda quarter numbers figures update notes question "
    "answer office travel hotel flight order delivery payment account"
).split()
INTL_WORDS = [
    "Müller", "café", "naïve", "Straße", "résumé", "Zürich", "København",
    "smörgåsbord", "façade", "jalapeño", "über", "déjà", "Ångström", "€100",
    "São", "Kraków", "—", "“quoted”", "Grüße", "Señor",
]

ATTACHMENT_KINDS = [
    ("Quarterly report Q{n}.pdf", "application/pdf"),
    ("IMG_{n:04d}.JPG", "image/jpeg"),
    ("scan{n:04d}.tif", "image/tiff"),
    ("budget {y}.xlsx",
     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
    ("Contract_v{n}.docx",
     "application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
    ("slides-{n}.pptx",
     "application/vnd.openxmlformats-officedocument.presentationml.presentation"),
    ("archive_{n}.zip", "application/zip"),
    ("photo {n}.png", "image/png"),
    ("invoice-{n}.pdf", "application/pdf"),
    ("data_{y}_{n}.csv", "text/csv"),
]
INTL_FILENAMES = [
    "Übersicht März.pdf", "Präsentation für Kunden.pptx", "résumé.docx",
    "Отчёт.xlsx", "見積書.pdf", "Zażółcenie.txt", "Ångström-data.csv",
]

ZONES = [
    "+0000", "-0000", "+0100", "+0200", "-0500", "-0400", "-0800", "-0700",
    "+0530", "+0900", "+1000", "+0545", "-0330", "+0800", "+1300", "-1000",
]
OBSOLETE_ZONES = ["GMT", "UT", "EST", "EDT", "CST", "PDT", "PST", "MST"]
DAY_NAMES = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTH_NAMES = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
               "Oct", "Nov", "Dec"]
MAILERS = [
    "Microsoft Outlook 16.0", "Microsoft Office Outlook 12.0",
    "Mozilla/5.0 (X11; Linux x86_64; rv:115.0) Gecko/20100101 Thunderbird/115.6.0",
    "Apple Mail (2.3445.104.11)", "Evolution 3.44.4", "Roundcube Webmail/1.6.1",
]

# ---------------------------------------------------------------------------
# Shared pools, built once per process from the seed


class Pools:
    """Text paragraphs and base64 lines that every file draws from."""

    def __init__(self, seed):
        rng = random.Random("zoz-corpus-pools:%d" % seed)
        self.ascii_paras = [self._paragraph(rng, False) for _ in range(1500)]
        self.intl_paras = [self._paragraph(rng, True) for _ in range(1500)]
        raw = rng.randbytes(57 * 40000)
        lines = [base64.b64encode(raw[i:i + 57]) for i in range(0, len(raw), 57)]
        self.base64 = {eol: self._join_pool(lines, eol) for eol in (b"\n", b"\r\n")}

    @staticmethod
    def _paragraph(rng, intl):
        count = rng.randint(30, 140)
        words = rng.choices(WORDS, k=count)
        if intl:
            for _ in range(rng.randint(2, 8)):
                words[rng.randrange(count)] = rng.choice(INTL_WORDS)
        words[0] = words[0].capitalize()
        text = " ".join(words) + "."
        return textwrap.wrap(text, 72)

    @staticmethod
    def _join_pool(lines, eol):
        body = eol.join(lines) + eol
        # Doubled so that any run of lines from any start is one slice.
        return (memoryview(body + body), len(lines[0]) + len(eol), lines)


_POOLS = None
_SEED = None
_SMALL = False


def init_worker(seed, small):
    global _POOLS, _SEED, _SMALL
    _SEED = seed
    _SMALL = small
    _POOLS = Pools(seed)


# ---------------------------------------------------------------------------
# Header text


def encode_word(text, charset, q_encoding):
    """RFC 2047 encoded words for text, split so each word stays short."""
    words = []
    chunk = ""
    for ch in text:
        candidate = chunk + ch
        if len(candidate.encode(charset)) > 30:
            words.append(_one_word(chunk, charset, q_encoding))
            chunk = ch
        else:
            chunk = candidate
    if chunk:
        words.append(_one_word(chunk, charset, q_encoding))
    return "\n ".join(words)


def _one_word(text, charset, q_encoding):
    data = text.encode(charset)
    if q_encoding:
        out = []
        for byte in data:
            if byte == 0x20:
                out.append("_")
            elif (0x30 <= byte <= 0x39 or 0x41 <= byte <= 0x5A
                  or 0x61 <= byte <= 0x7A):
                out.append(chr(byte))
            else:
                out.append("=%02X" % byte)
        return "=?%s?Q?%s?=" % (charset, "".join(out))
    return "=?%s?B?%s?=" % (charset, base64.b64encode(data).decode("ascii"))


class HeaderStyle:
    """How this message writes non-ASCII header text."""

    def __init__(self, rng):
        draw = rng.random()
        if draw < SHARE_RAW_8BIT_HEADERS:
            self.mode = "raw"
            self.raw_charset = rng.choice(["utf-8", "utf-8", "iso-8859-1"])
        elif draw < SHARE_RAW_8BIT_HEADERS + SHARE_ENCODED_WORDS:
            self.mode = "encoded"
        else:
            self.mode = "ascii"
        self.q_encoding = rng.random() < 0.4

    def text(self, rng, value, charsets):
        """Header bytes for a value that may hold non-ASCII characters."""
        if all(ord(c) < 128 for c in value):
            return value.encode("ascii")
        if self.mode == "raw":
            try:
                return value.encode(self.raw_charset)
            except UnicodeEncodeError:
                return value.encode("utf-8")
        charset = rng.choice(charsets)
        try:
            value.encode(charset)
        except UnicodeEncodeError:
            charset = "utf-8"
        return encode_word(value, charset, self.q_encoding).encode("ascii")


def person(rng, style):
    if style.mode != "ascii" and rng.random() < 0.7:
        name, charsets = rng.choice(INTL_NAMES)
        local = "user%d" % rng.randrange(1000)
    else:
        first, last = rng.choice(FIRST_NAMES), rng.choice(LAST_NAMES)
        name, charsets = "%s %s" % (first, last), ["utf-8"]
        local = "%s.%s" % (first.lower(), last.lower())
    return name, charsets, "%s@%s" % (local, rng.choice(DOMAINS))


def address(rng, style):
    name, charsets, addr = person(rng, style)
    shape = rng.random()
    if shape < 0.1:
        return addr.encode("ascii")
    if shape < 0.15 and name.isascii():
        return ("%s (%s)" % (addr, name)).encode("ascii")
    shown = style.text(rng, name, charsets)
    if all(ord(c) < 128 for c in name) and " " in name and rng.random() < 0.4:
        first, last = name.split(" ", 1)
        shown = ('"%s, %s"' % (last, first)).encode("ascii")
    elif rng.random() < 0.3 and shown.isascii() and not shown.startswith(b"=?"):
        shown = b'"' + shown + b'"'
    return shown + b" <" + addr.encode("ascii") + b">"


def address_list(rng, style, count):
    parts = [address(rng, style) for _ in range(count)]
    out = bytearray()
    for i, part in enumerate(parts):
        if i:
            out += b",\n\t" if i % 3 == 0 else b", "
        out += part
    return bytes(out)


def subject(rng, style):
    prefix = rng.choice(SUBJECT_PREFIXES)
    if style.mode != "ascii" and rng.random() < 0.8:
        text, charsets = rng.choice(INTL_SUBJECTS)
        return prefix.encode("ascii") + style.text(rng, text, charsets)
    text = rng.choice(TOPICS)
    if rng.random() < 0.3:
        text += " - %s" % rng.choice(TOPICS).lower()
    return (prefix + text).encode("ascii")


def date_header(rng):
    stamp = rng.randint(1104537600, 1735603200)  # 2005-01-01 .. 2024-12-31
    tm = time.gmtime(stamp)
    shape = rng.random()
    zone = rng.choice(OBSOLETE_ZONES) if shape < 0.05 else rng.choice(ZONES)
    day = "%d" % tm.tm_mday if rng.random() < 0.3 else "%02d" % tm.tm_mday
    clock = "%02d:%02d" % (tm.tm_hour, tm.tm_min)
    if rng.random() < 0.95:
        clock += ":%02d" % tm.tm_sec
    text = "%s %s %d %s %s" % (day, MONTH_NAMES[tm.tm_mon - 1], tm.tm_year,
                               clock, zone)
    if rng.random() < 0.9:
        text = "%s, %s" % (DAY_NAMES[tm.tm_wday], text)
    if shape > 0.9:
        text += " (%s)" % rng.choice(["CET", "UTC", "PST", "GMT+1", "EDT"])
    return text.encode("ascii"), stamp


def message_id(rng, index):
    return ("<%016x.%d@%s>" % (rng.getrandbits(64), index,
                               rng.choice(DOMAINS))).encode("ascii")


def received_lines(rng, stamp):
    out = []
    for hop in range(rng.randint(0, 4)):
        when = time.strftime("%a, %d %b %Y %H:%M:%S +0000",
                             time.gmtime(stamp + hop * 3))
        out.append(("Received: from mx%d.%s (mx%d.%s [192.0.2.%d])\n"
                    "\tby mail.%s with ESMTPS id %08x;\n\t%s" % (
                        hop, rng.choice(DOMAINS), hop, rng.choice(DOMAINS),
                        rng.randrange(1, 255), rng.choice(DOMAINS),
                        rng.getrandbits(32), when)).encode("ascii"))
    return out


def dkim_line(rng):
    sig = base64.b64encode(rng.randbytes(192)).decode("ascii")
    folded = "\n\t ".join(sig[i:i + 64] for i in range(0, len(sig), 64))
    return ("DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=%s;\n"
            "\ts=selector1; h=From:Date:Subject:Message-ID:To;\n\tb=%s"
            % (rng.choice(DOMAINS), folded)).encode("ascii")


def top_headers(rng, index, style, content_type):
    """The message's header lines, '\n' between continuation lines."""
    date, stamp = date_header(rng)
    sender = address(rng, style)
    to = address_list(rng, style,
                       rng.choice([1, 1, 1, 2, 3, 5]) if rng.random() < 0.97
                       else rng.randint(20, 60))
    fields = {
        b"From": sender,
        b"To": to,
        b"Subject": subject(rng, style),
        b"Date": date,
        b"Message-ID": message_id(rng, index),
        b"MIME-Version": b"1.0",
        b"Content-Type": content_type,
    }
    if rng.random() < 0.4:
        fields[b"Cc"] = address_list(rng, style, rng.randint(1, 6))
    order = rng.choice([
        [b"From", b"To", b"Cc", b"Subject", b"Date", b"Message-ID",
         b"MIME-Version", b"Content-Type"],
        [b"MIME-Version", b"Date", b"Message-ID", b"Subject", b"From", b"To",
         b"Cc", b"Content-Type"],
        [b"Date", b"From", b"To", b"Cc", b"Message-ID", b"Subject",
         b"MIME-Version", b"Content-Type"],
    ])
    lines = []
    if rng.random() < 0.6:
        lines.append(b"Return-Path: <bounce-%d@%s>" % (
            rng.randrange(10 ** 6), rng.choice(DOMAINS).encode("ascii")))
        lines.extend(received_lines(rng, stamp))
    if rng.random() < 0.3:
        lines.append(dkim_line(rng))
    for name in order:
        if name in fields:
            lines.append(name + b": " + fields[name])
        if name == b"Message-ID" and rng.random() < 0.3:
            ref = message_id(rng, index + 1)
            lines.append(b"In-Reply-To: " + ref)
            lines.append(b"References: " + ref)
    if rng.random() < 0.5:
        lines.append(b"X-Mailer: " + rng.choice(MAILERS).encode("ascii"))
    return lines


# ---------------------------------------------------------------------------
# Message bodies


class Writer:
    """Collects the pieces of one message with its chosen line ends."""

    def __init__(self, eol):
        self.eol = eol
        self.parts = []
        self.size = 0

    def add(self, data):
        self.parts.append(data)
        self.size += len(data)

    def line(self, data=b""):
        data = data.replace(b"\n", self.eol) if b"\n" in data else data
        self.add(data + self.eol)

    def lines(self, items):
        for item in items:
            self.line(item)


def body_charset_mode(rng):
    draw = rng.random()
    if draw < 0.6:
        return "ascii"
    return "8bit" if draw < 0.75 else "qp"


def paragraphs(rng, mode, target):
    pool = _POOLS.ascii_paras if mode == "ascii" else _POOLS.intl_paras
    chosen, size = [], 0
    while size < target:
        para = rng.choice(pool)
        chosen.append(para)
        size += sum(len(l) + 1 for l in para) + 1
    return chosen


def encode_body(text, mode, eol):
    data = text.encode("utf-8")
    if mode == "qp":
        data = binascii.b2a_qp(data)
    if eol != b"\n":
        data = data.replace(b"\n", eol)
    return data


def part_headers(kind, mode):
    charset = "us-ascii" if mode == "ascii" else "utf-8"
    cte = {"ascii": "7bit", "8bit": "8bit", "qp": "quoted-printable"}[mode]
    return [("Content-Type: %s; charset=%s" % (kind, charset)).encode("ascii"),
            ("Content-Transfer-Encoding: %s" % cte).encode("ascii")]


def plain_text(paras, greeting):
    out = [greeting, ""]
    for para in paras:
        out.extend(para)
        out.append("")
    out.append("Best regards")
    return "\n".join(out) + "\n"


def html_text(paras, greeting):
    out = ["<html><head><meta http-equiv=\"Content-Type\" "
           "content=\"text/html; charset=utf-8\"></head>",
           "<body style=\"font-family: Calibri, sans-serif\">",
           "<p>%s</p>" % html.escape(greeting)]
    for para in paras:
        out.append("<p>" + "\n".join(html.escape(l) for l in para) + "</p>")
    out.append("<p>Best regards</p></body></html>")
    return "\n".join(out) + "\n"


def boundary(rng, depth):
    return ("----=_Part_%d_%08x.%d" % (depth, rng.getrandbits(32),
                                       rng.randrange(10 ** 9))).encode("ascii")


def body_shape(rng):
    draw = rng.random()
    if draw < SHARE_ALTERNATIVE:
        return "alternative"
    return "html" if draw < SHARE_ALTERNATIVE + SHARE_HTML_ONLY else "plain"


def body_headers(rng, shape, mode):
    """The body's Content-Type (and transfer encoding) lines, and its boundary."""
    if shape == "alternative":
        bound = boundary(rng, 1)
        return [b'Content-Type: multipart/alternative;\n\tboundary="' + bound + b'"'], bound
    kind = "text/html" if shape == "html" else "text/plain"
    return part_headers(kind, mode), None


def write_body(w, rng, shape, mode, target, bound):
    """The readable text of the message; for alternative, both parts."""
    greeting = "Hello %s," % rng.choice(FIRST_NAMES)
    if shape == "alternative":
        paras = paragraphs(rng, mode, target // 2)
        w.line(b"This is a multi-part message in MIME format.")
        w.line()
        w.line(b"--" + bound)
        w.lines(part_headers("text/plain", mode))
        w.line()
        w.add(encode_body(plain_text(paras, greeting), mode, w.eol))
        w.line()
        w.line(b"--" + bound)
        w.lines(part_headers("text/html", mode))
        w.line()
        w.add(encode_body(html_text(paras, greeting), mode, w.eol))
        w.line()
        w.line(b"--" + bound + b"--")
        return
    paras = paragraphs(rng, mode, target)
    text = html_text(paras, greeting) if shape == "html" else plain_text(paras, greeting)
    w.add(encode_body(text, mode, w.eol))


def attachment_name(rng, style):
    if style.mode != "ascii" and rng.random() < 0.3:
        return rng.choice(INTL_FILENAMES), "application/octet-stream"
    pattern, kind = rng.choice(ATTACHMENT_KINDS)
    return pattern.format(n=rng.randrange(1, 5000), y=rng.randint(2005, 2024)), kind


def disposition_value(rng, name, disposition="attachment"):
    if all(ord(c) < 128 for c in name):
        quoted = b'filename="' + name.encode("ascii") + b'"'
    elif rng.random() < 0.6:
        quoted = b'filename="' + encode_word(
            name, "utf-8", rng.random() < 0.3).replace("\n ", "").encode("ascii") + b'"'
    else:
        encoded = "".join(c if c.isascii() and c.isalnum() or c in ".-_"
                          else "".join("%%%02X" % b for b in c.encode("utf-8"))
                          for c in name)
        quoted = b"filename*=UTF-8''" + encoded.encode("ascii")
    sep = b";\n\t" if rng.random() < 0.5 else b"; "
    return disposition.encode("ascii") + sep + quoted


def write_base64(w, rng, encoded_size):
    """About encoded_size bytes of base64 text taken from the shared pool."""
    pool, line_width, lines = _POOLS.base64[w.eol]
    decoded_size = encoded_size * 57 // line_width
    full_lines = decoded_size // 57
    pool_lines = len(lines)
    while full_lines > 0:
        run = min(full_lines, pool_lines)
        start = rng.randrange(pool_lines)
        w.add(pool[start * line_width:(start + run) * line_width])
        full_lines -= run
    tail = decoded_size % 57
    if tail:
        w.line(base64.b64encode(rng.randbytes(tail)))


def write_attachment(w, rng, bound, name, kind, encoded_size,
                     disposition="attachment"):
    w.line(b"--" + bound)
    if name is None:
        w.line(("Content-Type: %s" % kind).encode("ascii"))
    elif all(ord(c) < 128 for c in name):
        w.line(('Content-Type: %s;\n\tname="%s"' % (kind, name)).encode("ascii"))
    else:
        w.line(("Content-Type: %s" % kind).encode("ascii"))
    w.line(b"Content-Transfer-Encoding: base64")
    if name is None:
        w.line(b"Content-Disposition: " + disposition.encode("ascii"))
        w.line(b"Content-ID: <part%d@example.com>" % rng.getrandbits(32))
    else:
        w.line(b"Content-Disposition: " + disposition_value(rng, name, disposition))
    w.line()
    write_base64(w, rng, encoded_size)
    w.line()


def attachment_sizes(rng, total):
    count = rng.choice([1, 1, 1, 2, 2, 3])
    cuts = sorted(rng.random() for _ in range(count - 1))
    edges = [0.0] + cuts + [1.0]
    return [max(1024, int(total * (b - a))) for a, b in zip(edges, edges[1:])]


# ---------------------------------------------------------------------------
# One message


def build_message(rng, index, kind, eol):
    style = HeaderStyle(rng)
    shape = body_shape(rng)
    mode = body_charset_mode(rng)
    w = Writer(eol)

    with_attachments = kind is not None or rng.random() < SHARE_WITH_ATTACHMENTS
    if _SMALL or not with_attachments:
        # 2 KB .. 30 KB, most small; --small: 0.5 KB .. 4 KB
        target = int(512 * 8 ** rng.random()) if _SMALL else int(2 * KB * 15 ** rng.random())
        headers, bound = body_headers(rng, shape, mode)
        content_type = headers[0][len(b"Content-Type: "):]
        w.lines(top_headers(rng, index, style, content_type))
        w.lines(headers[1:])
        w.line()
        write_body(w, rng, shape, mode, target, bound)
        return w

    mixed = boundary(rng, 0)
    w.lines(top_headers(rng, index, style,
                        b'multipart/mixed;\n\tboundary="' + mixed + b'"'))
    w.line()
    w.line(b"This is a multi-part message in MIME format.")
    w.line()
    w.line(b"--" + mixed)
    headers, bound = body_headers(rng, shape, mode)
    w.lines(headers)
    w.line()
    write_body(w, rng, shape, mode, int(1 * KB * 8 ** rng.random()), bound)
    w.line()

    if kind in ("huge", "huge-inline"):
        write_huge_parts(w, rng, kind, mixed, style)
    elif kind == "many":
        write_many_parts(w, rng, mixed, style)
    else:
        total = int(50 * KB * 60 ** (rng.random() ** 2))  # 50 KB .. 3 MB, most small
        for size in attachment_sizes(rng, total):
            name, ctype = attachment_name(rng, style)
            write_attachment(w, rng, mixed, name, ctype, size)
    w.line(b"--" + mixed + b"--")
    return w


def write_huge_parts(w, rng, kind, bound, style):
    """About 30 MB: named attachments, or inline parts without a file name."""
    total = 30 * MB
    if kind == "huge":
        for size in attachment_sizes(rng, total):
            name, ctype = attachment_name(rng, style)
            write_attachment(w, rng, bound, name, ctype, size)
        return
    for _ in range(10):
        write_attachment(w, rng, bound, None, "image/png", total // 10, "inline")


def write_many_parts(w, rng, bound, style):
    """Hundreds of small attachments; signature images repeat their names."""
    for n in range(rng.randint(200, 600)):
        if rng.random() < 0.15:
            name, ctype = "image%03d.png" % rng.randint(1, 5), "image/png"
        else:
            name, ctype = "part_%04d_%s" % (n, attachment_name(rng, style)[0]), \
                "application/octet-stream"
        write_attachment(w, rng, bound, name, ctype, rng.randint(300, 6000))


EMLX_PLIST = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
    '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
    '<plist version="1.0">\n<dict>\n'
    '\t<key>date-received</key>\n\t<integer>%d</integer>\n'
    '\t<key>flags</key>\n\t<integer>%d</integer>\n'
    '\t<key>remote-id</key>\n\t<string>%d</string>\n'
    '</dict>\n</plist>\n'
)


def file_name(index, emlx):
    return "%06d.%s" % (index, "emlx" if emlx else "eml")


def write_file(job):
    """Generate message number index into folder; returns (name, size)."""
    folder, index, kind = job
    rng = random.Random("zoz-corpus:%d:%d" % (_SEED, index))
    emlx = index % EMLX_EVERY == 0
    eol = b"\n" if emlx or rng.random() < SHARE_LF_ONLY else b"\r\n"
    w = build_message(rng, index, kind, eol)
    name = file_name(index, emlx)
    with open(os.path.join(folder, name), "wb") as out:
        if emlx:
            out.write(b"%d\n" % w.size)
        out.writelines(w.parts)
        if emlx:
            out.write((EMLX_PLIST % (1104537600 + index * 977, 8590195713,
                                     index)).encode("ascii"))
    return name, os.path.getsize(os.path.join(folder, name))


# ---------------------------------------------------------------------------
# Corpus as a whole


def spread(count, how_many, offset):
    """how_many indices in 1..count spread evenly, starting past offset."""
    how_many = min(how_many, count)
    return {1 + (int(count * (k + offset) / how_many) % count)
            for k in range(how_many)}


def plan(count, huge_count, many_count):
    """(index, kind) for every file; the rare kinds sit at fixed positions."""
    kinds = {}
    for n, index in enumerate(sorted(spread(count, huge_count, 0.5))):
        # Every other huge message has inline parts without a file name.
        kinds[index] = "huge-inline" if n % 2 else "huge"
    for index in spread(count, many_count, 0.25):
        kinds.setdefault(index, "many")
    return [(i, kinds.get(i)) for i in range(1, count + 1)]


def digest(entries):
    h = hashlib.sha256()
    for name, size in sorted(entries):
        h.update(b"%s %d\n" % (name.encode("ascii"), size))
    return h.hexdigest()


def settings(args):
    wanted = {"version": GENERATOR_VERSION, "seed": args.seed, "count": args.count,
              "huge": args.huge, "many": args.many}
    if args.small:
        wanted["small"] = True
    return wanted


def present_files(folder):
    with os.scandir(folder) as entries:
        return [(e.name, e.stat().st_size) for e in entries
                if e.is_file(follow_symlinks=False) and MESSAGE_NAME.match(e.name)]


def stamp_matches(folder, wanted):
    try:
        with open(os.path.join(folder, STAMP_NAME)) as f:
            stamp = json.load(f)
    except (OSError, ValueError):
        return None
    if stamp.get("settings") != wanted:
        return None
    files = present_files(folder)
    if len(files) != stamp.get("files") or digest(files) != stamp.get("digest"):
        return None
    return stamp


def inside(path, root):
    path, root = os.path.realpath(path), os.path.realpath(root)
    return path == root or path.startswith(root + os.sep)


def generate(folder, args):
    stamp_path = os.path.join(folder, STAMP_NAME)
    if os.path.exists(stamp_path):
        os.remove(stamp_path)
    jobs = [(folder, index, kind) for index, kind in
            plan(args.count, 0 if args.small else args.huge, 0 if args.small else args.many)]
    wanted = {file_name(i, i % EMLX_EVERY == 0) for _, i, _ in jobs}
    for name, _ in present_files(folder):
        if name not in wanted:
            os.remove(os.path.join(folder, name))
    # Big files first so the two workers finish together.
    jobs.sort(key=lambda job: job[2] is None)
    with multiprocessing.Pool(args.jobs, initializer=init_worker,
                              initargs=(args.seed, args.small)) as pool:
        entries = list(pool.imap_unordered(write_file, jobs, chunksize=64))
    stamp = {"settings": settings(args), "files": len(entries),
             "bytes": sum(size for _, size in entries), "digest": digest(entries)}
    with open(stamp_path, "w") as f:
        json.dump(stamp, f, indent=1)
        f.write("\n")
    return stamp


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", nargs="?", default=DEFAULT_DIR,
                        help="where to write the corpus (default %s)" % DEFAULT_DIR)
    parser.add_argument("--count", type=int, default=20000,
                        help="number of message files (default 20000)")
    parser.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    parser.add_argument("--huge", type=int, default=5,
                        help="number of 30 MB messages (default 5)")
    parser.add_argument("--many", type=int, default=20,
                        help="messages with hundreds of attachments (default 20)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2,
                        help="worker processes (default: number of cores)")
    parser.add_argument("--small", action="store_true",
                        help="only small plain messages (0.5-4 KB, no attachments), "
                             "for the per-row costs")
    parser.add_argument("--force", action="store_true",
                        help="regenerate even when the stamp says the set is complete")
    args = parser.parse_args()
    if args.count < 1 or args.count > 999999 or args.jobs < 1:
        parser.error("--count must be 1..999999 and --jobs at least 1")
    return args


def main():
    args = parse_args()
    folder = os.path.abspath(args.folder)
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if inside(folder, repo):
        sys.exit("make_corpus.py: %s is inside the source tree %s; "
                 "choose a folder outside it" % (folder, repo))
    os.makedirs(folder, exist_ok=True)
    started = time.monotonic()
    stamp = None if args.force else stamp_matches(folder, settings(args))
    if stamp is not None:
        print("corpus: %s is complete, nothing to do" % folder)
    else:
        print("corpus: writing %d files to %s ..." % (args.count, folder), flush=True)
        stamp = generate(folder, args)
        print("corpus: written in %.1f s" % (time.monotonic() - started))
    print("corpus files: %d" % stamp["files"])
    print("corpus total: %.1f MB (%d bytes)" % (stamp["bytes"] / 1e6, stamp["bytes"]))


if __name__ == "__main__":
    main()
