/*
 * Makes one label per request, from finding its design file to handing it to a printer.
 * PrintBarcodeLabels is the driver: it checks the file, loads the stock row, the price rules and
 * any promotion into a TLabelData, then takes one of two ways. A report design goes to the print
 * hook as a job; a text template is decoded, filled line by line through FillLabelLine and
 * LabelFieldValue, encoded as it came, written to "Barkod.Txt" and passed to SendLabelFile. That
 * output file is shared, each text label overwriting the one before.
 */
#include "core/outside/LabelPrinting.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Reads.h"
#include "core/platform/Processes.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/Codec.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
// The comma asks for thousands grouping and the closing 0 keeps two decimals, so 12.5 shows both
// decimal places.
const QString kPriceFormat = QStringLiteral("0,.#0");

QString Money(const TDecimal &AValue) {
    return FormatFloat(kPriceFormat, AValue);
}

// The width directive "{mode,start,length}": the first brace pair on the line
// with exactly three parts.
struct TDirective {
    bool Found = false;
    // Trimmed and upper-cased. FillLabelLine acts on SR, SL, ZR and ZL; any other mode cuts the
    // value but does not pad it.
    QString Mode;
    QString Start;
    QString Length;
    QString Rest; // the line without the directive
};

// In "A{x}B{SL,1,8}[STOKADI]" the pair "{x}" has one part and is passed over; the second is taken
// and Rest becomes "A{x}B[STOKADI]". Start and Length stay unchecked text here, and a line without
// a directive comes back whole in Rest.
TDirective ReadDirective(const QString &ALine) {
    TDirective d;
    d.Rest = ALine;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = ALine.indexOf(QLatin1Char('{'), from);
        if (open < 0)
            return d;
        const qsizetype close = ALine.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            return d;
        const QStringList parts = ALine.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        if (parts.size() == 3) {
            d.Found = true;
            d.Mode = parts[0].trimmed().toUpper();
            d.Start = parts[1].trimmed();
            d.Length = parts[2].trimmed();
            d.Rest = ALine.left(open) + ALine.mid(close + 1);
            return d;
        }
        // The search resumes just after the opening brace, not after the closing one, so in
        // "{a,b,{SR,1,5}" the inner directive is still found.
        from = open + 1;
    }
}

// Without a current stock row it answers -1, as for an unknown column, which keeps callers from
// reading a row that is not there.
int ColumnOf(const TLabelData &AData, const QString &AField) {
    if (AData.Stock.IsEmpty() || AData.Stock.Eof())
        return -1;
    return AData.Stock.ColumnIndex(AField);
}

// O_NOCTTY: a serial port must not become this program's terminal.
// O_NONBLOCK: neither the opening nor a write may wait on a device that takes
// nothing; each wait for room is bounded by ATimeoutMs instead.
bool WriteAll(const QString &APath, const QByteArray &ABytes, int ATimeoutMs) {
    const QByteArray path = QFile::encodeName(APath);
    // O_CREAT and O_TRUNC matter when the port is a file path: the file is made if missing and
    // otherwise emptied first. The mode 0644 applies only to a file made here.
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    bool ok = true;
    while (done < ABytes.size()) {
        // The port may take only part of the bytes: if 200 of 500 are accepted, the next round
        // offers the remaining 300.
        const ssize_t n = ::write(fd, ABytes.constData() + done, size_t(ABytes.size() - done));
        if (n >= 0) {
            done += n;
            continue;
        }
        if (errno == EINTR)
            continue;
        // These two codes mean only that the port is full for now; any other error ends the
        // sending.
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            ok = false;
            break;
        }
        pollfd room{fd, POLLOUT, 0};
        // The limit applies to each wait, not to the whole label, so a slow printer that keeps
        // taking bytes is not cut off. A wait broken by a signal starts again with the full time.
        const int ready = ::poll(&room, 1, ATimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        // Zero means the time ran out. A reported error or hang-up fails the sending even if room
        // is signalled with it.
        if (ready <= 0 || (room.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            ok = false;
            break;
        }
    }
    // A serial port would hold the closing until its queue drained.
    if (!ok && ::isatty(fd))
        ::tcflush(fd, TCOFLUSH);
    // The system may report a failed write only at closing, so this result counts as well.
    if (::close(fd) != 0)
        ok = false;
    return ok;
}
} // namespace

// A stock column of the given name wins; only then are the fixed names tried. Most of those match
// when the field merely contains them, so "ACIKLAMA2" gives the description too unless the stock
// has such a column. An unknown name gives an empty text.
QString LabelFieldValue(const QString &AField, const TLabelData &AData) {
    const QString name = AField.toUpper();
    const int column = ColumnOf(AData, AField);
    if (column >= 0) {
        // A stock column with FIYAT in its name prints the price of this request, not the column's
        // own content; columns with IFYT print their own value in the price format.
        if (name.contains(QLatin1String("FIYAT")))
            return Money(AData.Fiyat);
        const TField field = AData.Stock.FieldByName(AField);
        if (name.contains(QLatin1String("IFYT")))
            return Money(field.AsDecimal());
        return field.AsString();
    }
    if (name.contains(QLatin1String("BIRIMFIYAT"))) {
        const int gramaj = ColumnOf(AData, QStringLiteral("GRAMAJ"));
        const TDecimal g = gramaj >= 0
                               ? AData.Stock.FieldByName(QStringLiteral("GRAMAJ")).AsDecimal()
                               : TDecimal();
        // A missing column, a zero or a negative GRAMAJ leaves the field empty, which also keeps
        // the division below from a zero divisor. With a price of 45.00 and GRAMAJ 750 the label
        // shows 45 / 750 * 1000 = 60.00.
        if (!(TDecimal() < g))
            return QString();
        // The price per kilogram or litre, rounded once to what the label shows.
        return Money(TDecimal::Divide(AData.Fiyat, g, 2, 3).value_or(TDecimal()));
    }
    if (name.contains(QLatin1String("INDIRIMLIFIYAT")))
        return Money(AData.IndirimliFiyat);
    if (name.contains(QLatin1String("ONCEKIFIYAT")))
        return Money(AData.OncekiFiyat);
    if (name.contains(QLatin1String("INDIRIMTUTARI")))
        return Money(AData.IndirimTutari);
    if (name.contains(QLatin1String("ACIKLAMA")))
        return AData.Aciklama;
    if (name.contains(QLatin1String("BELGEKODU")))
        return AData.BelgeKodu;
    if (name.contains(QLatin1String("BELGETARIHI")))
        return AData.BelgeTarihi;
    if (name.contains(QLatin1String("ARGOXMIKTAR")))
        return FloatToStr(AData.Miktar);
    if (name.contains(QLatin1String("CARIADI")))
        return AData.CariAdi;
    // DATE and DATETIME are compared whole, since a test for containing DATE would catch DATETIME
    // as well.
    if (name == QLatin1String("DATE"))
        return QDate::currentDate().toString(ShortDateFormat());
    if (name == QLatin1String("DATETIME")) {
        const QDateTime now = QDateTime::currentDateTime();
        return now.date().toString(ShortDateFormat()) + QLatin1Char(' ') +
               now.time().toString(QStringLiteral("HH:mm:ss"));
    }
    return {};
}

// For "{SL,1,8}[FIYAT]" and a price shown as "12,50", the directive is removed, the first 8
// characters of the value are taken and the 5 found are padded to 8.
QString FillLabelLine(const QString &ALine, const TLabelData &AData, bool *AFits) {
    if (AFits)
        *AFits = true;
    const TDirective directive = ReadDirective(ALine);
    QString line = directive.Rest;
    const qsizetype open = line.indexOf(QLatin1Char('['));
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    // The untouched input is returned here, not Rest, so a printer command in braces on a line
    // without a field survives.
    if (open < 0 || close < 0 || close < open)
        return ALine;
    const QString field = line.mid(open + 1, close - open - 1);

    bool ok = false;
    // Positions count from 1. A missing, unreadable or smaller start means the beginning of the
    // value.
    int start = directive.Start.toInt(&ok);
    if (!ok || start < 1)
        start = 1;
    // Without a usable length the value may be as long as the template line, directive not
    // counted: "[STOKADI]" alone allows 9 characters.
    int length = directive.Length.toInt(&ok);
    if (!ok || length < 0)
        length = int(line.length());
    // A number too large for an int reads as none above and takes the line's
    // length; one that fits but is beyond a label would pad without bound.
    if (start > kLabelFieldLimit || length > kLabelFieldLimit) {
        // A line longer than the limit that has a field but no length is refused here too, because
        // its own length was taken.
        if (AFits)
            *AFits = false;
        return QString();
    }
    // A start beyond the end of the value gives an empty text, which the padding modes still fill
    // to the full length.
    QString value = LabelFieldValue(field, AData).mid(start - 1, length);
    if (directive.Mode == QLatin1String("SR"))
        value = PadRightBlanks(value, length);
    else if (directive.Mode == QLatin1String("SL"))
        value = PadLeftBlanks(value, length);
    else if (directive.Mode == QLatin1String("ZR"))
        value = PadRightZeros(value, length);
    else if (directive.Mode == QLatin1String("ZL"))
        value = PadLeftZeros(value, length);

    // Only this one field name is replaced; a different field later on the line stays as written.
    line.replace(QLatin1Char('[') + field + QLatin1Char(']'), value);
    return TurkishToAscii(line);
}

// Only a byte-order mark tells the encodings apart, so UTF-8 text without one is read as
// Windows-1254. The mark is cut off here and EncodeLabelTemplate puts it back.
TLabelTemplate DecodeLabelTemplate(const QByteArray &ABytes) {
    using E = TLabelTemplate::TEncoding;
    TLabelTemplate t;
    QString text;
    if (ABytes.startsWith("\xEF\xBB\xBF")) {
        t.Encoding = E::Utf8;
        text = QString::fromUtf8(ABytes.mid(3));
    } else if (ABytes.startsWith("\xFF\xFE")) {
        t.Encoding = E::Utf16LE;
        text = QStringDecoder(QStringConverter::Utf16LE).decode(ABytes.mid(2));
    } else if (ABytes.startsWith("\xFE\xFF")) {
        t.Encoding = E::Utf16BE;
        text = QStringDecoder(QStringConverter::Utf16BE).decode(ABytes.mid(2));
    } else {
        text = DecodeText(ABytes, TCodePage::Windows1254);
    }
    // The pair must go first: replacing single CRs before it would turn each CR LF into two line
    // ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one final line end is dropped, so "a\r\nb\r\n" gives two lines and is written back with
    // the same two, while further blank lines at the end are kept.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Splitting an empty text would give one empty line; an empty file must give none.
    if (!text.isEmpty())
        t.Lines = text.split(QLatin1Char('\n'));
    return t;
}

QByteArray EncodeLabelTemplate(const TLabelTemplate &ATemplate) {
    using E = TLabelTemplate::TEncoding;
    QString text;
    for (const QString &line : ATemplate.Lines)
        text += line + QStringLiteral("\r\n");
    switch (ATemplate.Encoding) {
    case E::Utf8:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case E::Utf16LE:
        // The encoder writes no byte-order mark by default, so it is put in front by hand.
        return QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case E::Utf16BE:
        return QByteArray("\xFE\xFF") + QStringEncoder(QStringConverter::Utf16BE).encode(text);
    case E::Windows1254:
        break;
    }
    return EncodeText(text, TCodePage::Windows1254);
}

TLabelFileState LabelFileState(const QString &APath) {
    const QFileInfo info(APath);
    if (APath.isEmpty() || !info.isFile())
        return TLabelFileState::Missing;
    // A file of exactly the limit, 4 * 1024 * 1024 = 4194304 bytes, is still usable.
    return info.size() <= kLabelFileLimit ? TLabelFileState::Usable : TLabelFileState::TooLarge;
}

bool IsUsableLabelFile(const QString &APath) {
    return LabelFileState(APath) == TLabelFileState::Usable;
}

// Meant for a state other than Usable: whatever is not TooLarge is worded as a file not found.
QString LabelFileRefusal(const QString &ABarkod, TLabelFileState AState) {
    if (AState == TLabelFileState::TooLarge)
        return ABarkod + QStringLiteral(" Kodlu Barkoda Ait Barkod Dosyası %1 MB'tan Büyük "
                                        "Olduğu İçin Okunmadı.!")
                             .arg(kLabelFileLimit / (1024 * 1024));
    return ABarkod + QStringLiteral(" Kodlu Barkoda Ait Barkod Dosyası Bulunamadı.!");
}

bool SendLabelFile(const QString &AFile, const QString &APort, const QString &APortSendType,
                   int ATimeoutMs) {
    // The "--" ends the options of lp, so a file name starting with a dash is still taken as a
    // file.
    if (APortSendType == QLatin1String("1")) {
        // The print command's outcome is not checked: the spooler reports its own faults.
        StartProgram(QStringLiteral("lp"), {QStringLiteral("-d"), APort, QStringLiteral("-o"),
                                            QStringLiteral("raw"), QStringLiteral("--"), AFile});
        return true;
    }
    QFile file(AFile);
    if (APort.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    return WriteAll(APort, file.readAll(), ATimeoutMs);
}

// Each refusal sets AError and returns before anything is printed. AMiktar reaches the label only
// as the ARGOXMIKTAR field; it does not make several copies.
void PrintBarcodeLabels(const QString &ABarkod, int ABarkodTipID, int ABarkodEtiketID,
                        const TDecimal &AMiktar, const TDecimal &AFiyat,
                        const TDecimal &AOncekiFiyat, int APrinterIndex, const QString &AAciklama,
                        QString &AError, TConnection *AConn) {
    AError.clear();
    // Either the argument or the data module must supply a connection, since conn is dereferenced
    // from here on.
    TConnection *conn = AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr);

    // The label definitions are the devices folder's.
    const TReadHooks &reads = ReadHooks();
    // Without the hook the name stays empty and the request ends as a missing file.
    const QString designFile = reads.LabelDesignFile
                                   ? reads.LabelDesignFile(*conn, ABarkodTipID, ABarkodEtiketID)
                                   : QString();
    if (const TLabelFileState state = LabelFileState(designFile);
        state != TLabelFileState::Usable) {
        AError = LabelFileRefusal(ABarkod, state);
        return;
    }

    TLabelData data;
    if (reads.LabelStock)
        data.Stock = reads.LabelStock(*conn, ABarkod);
    if (data.Stock.Eof()) {
        AError = ABarkod + QStringLiteral(" Barkodlu Ürün Bulunamadı.!");
        return;
    }

    // An empty or unreadable setting counts as 0, so labels without a price are refused unless the
    // setting is a number other than 0. A negative price is refused along with zero.
    const bool zeroAllowed =
        TextToFloatDef(GetSetting(*conn, QStringLiteral("ISSIFIRFIYATETIKET")).trimmed(), 0) != 0;
    if (!zeroAllowed && !(TDecimal() < AFiyat)) {
        AError = data.Stock.FieldByName(QStringLiteral("STOKADI")).AsString() +
                 QStringLiteral(" İSİMLİ STOĞA AİT FİYAT SIFIR OLDUĞUNDAN ETİKET BASILAMADI.!");
        return;
    }

    // The promotions come with the POS part; until their check is there a
    // label carries no discount rather than failing.
    const QString promoCheck = QStringLiteral("SP_POS_PROMOSYON_URUN_KONTROL;1");
    if (conn->Catalogue().Contains(promoCheck)) {
        TStoredProc promo(conn);
        promo.SetProcedureName(promoCheck);
        promo.Parameters.Refresh();
        promo.ParamByName(QStringLiteral("@STOKID")) =
            data.Stock.FieldByName(QStringLiteral("ID")).Value();
        promo.ParamByName(QStringLiteral("@FIYAT")) = QVariant::fromValue(AFiyat);
        promo.Open();
        // Without a promotion row both amounts stay at their initial zero, and the fields print
        // that zero in the price format.
        if (!promo.Eof()) {
            data.IndirimliFiyat = promo.FieldByName(QStringLiteral("INDIRIMLIFIYAT")).AsDecimal();
            data.IndirimTutari = promo.FieldByName(QStringLiteral("INDIRIMTUTARI")).AsDecimal();
        }
    }
    data.Fiyat = AFiyat;
    data.OncekiFiyat = AOncekiFiyat;
    data.Miktar = AMiktar;
    data.Aciklama = AAciklama;
    // Without this list the document code, document date and account name stay empty.
    if (GridValueList) {
        data.BelgeKodu = GridValueList->BelgeKodu;
        data.BelgeTarihi = GridValueList->BelgeTarihi;
        data.CariAdi = GridValueList->CariAdi;
    }

    if (QFileInfo(designFile).suffix().toLower() == QLatin1String("fr3")) {
        TLabelDesignJob job;
        job.DesignFile = designFile;
        // The job only points to this function's own stock data, so the print hook must be done
        // with it before it returns.
        job.Stock = &data.Stock;
        // A zero price gets this far only when the setting allows it; the report then shows the
        // stock row's own FIYAT, whereas a text template prints the zero.
        const TDecimal fiyat =
            !AFiyat.IsZero() ? AFiyat : data.Stock.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
        job.Variables.insert(QStringLiteral("INDIRIMLIFIYAT"), Money(data.IndirimliFiyat));
        job.Variables.insert(QStringLiteral("INDIRIMTUTARI"), Money(data.IndirimTutari));
        job.Variables.insert(QStringLiteral("FIYAT"), Money(fiyat));
        job.Variables.insert(QStringLiteral("ACIKLAMA"), AAciklama);
        job.PrinterIndex = APrinterIndex;
        if (const auto &print = Hooks().Print.LabelDesign)
            print(job);
        return;
    }

    QFile templateFile(designFile);
    if (!templateFile.open(QIODevice::ReadOnly)) {
        AError = ABarkod + QStringLiteral(" Kodlu Barkoda Ait Barkod Dosyası Bulunamadı.!");
        return;
    }
    // The read is bounded again, so a file that has grown since its size was checked still cannot
    // exceed the limit.
    TLabelTemplate labels = DecodeLabelTemplate(templateFile.read(kLabelFileLimit));
    // All lines are filled before the output file is opened, so a bad directive on any of them
    // leaves the earlier "Barkod.Txt" untouched.
    for (qsizetype i = 0; i < labels.Lines.size(); ++i) {
        bool fits = true;
        labels.Lines[i] = FillLabelLine(labels.Lines[i], data, &fits);
        if (!fits) {
            AError = ABarkod + QStringLiteral(" Kodlu Barkoda Ait Barkod Dosyasının %1 Nolu "
                                              "Satırındaki Alan Uzunluğu Geçersiz.! (En Fazla "
                                              "%2 Karakter)")
                                   .arg(i + 1)
                                   .arg(kLabelFieldLimit);
            return;
        }
    }
    // The name is joined without a separator, so ProgramFolder() has to end with one.
    const QString out = ProgramFolder() + QStringLiteral("Barkod.Txt");
    QFile outFile(out);
    if (!outFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        outFile.write(EncodeLabelTemplate(labels)) < 0) {
        AError = QStringLiteral("Barkod Dosyası Barkod Portuna Gönderilemedi.!");
        return;
    }
    // Closing writes out the buffered bytes; the file is opened again by its name for sending and
    // must be complete by then.
    outFile.close();
    if (!SendLabelFile(out, ReadIni(QStringLiteral("DB"), QStringLiteral("BARKODPORT")),
                       ReadIni(QStringLiteral("DB"), QStringLiteral("PORTSENDTYPE"))))
        AError = QStringLiteral("Barkod Dosyası Barkod Portuna Gönderilemedi.!");
}
