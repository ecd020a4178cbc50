// Small valid PNG images and PDF documents for the image folders of the sample library.
#include "SampleFiles.h"

#include <array>
#include <fstream>
#include <functional>
#include <vector>

namespace jurnith {

namespace {

// Builds PNG and PDF files byte by byte, without an image or PDF library. writePng() lays out raw
// pixel rows, wraps them in a zlib stream and frames header and data as chunks with a length and a
// checksum. writePdf() joins numbered objects and notes the byte offset of each for the
// cross-reference table. Both hand the finished bytes to writeFile(), which reports a failure
// through error.
std::uint32_t crc32(std::string_view bytes)
{
    // Holds the remainder for each byte value under the reflected CRC-32 polynomial, so the loop
    // below needs one lookup per byte. Built once, on the first call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> values {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            values[n] = c;
        }
        return values;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ std::uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG fields and the zlib checksum put the most significant byte first: 258 becomes 00 00 01 02.
void appendBigEndian(std::string &out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xFF);
}

void appendChunk(std::string &png, std::string_view type, std::string_view data)
{
    // The length counts the data alone, while the checksum also covers the four type bytes.
    appendBigEndian(png, std::uint32_t(data.size()));
    std::string body(type);
    body += data;
    png += body;
    appendBigEndian(png, crc32(body));
}

// A zlib stream of stored (uncompressed) deflate blocks: valid, and needs no compressor.
std::string zlibStored(std::string_view raw)
{
    std::string out = "\x78\x01";
    std::size_t offset = 0;
    // The body runs at least once, so empty input still gets the final block that ends the stream.
    do {
        // The length field has 16 bits: 70000 bytes become blocks of 65535 and 4465.
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        // Bit 0 marks the last block and the zero type bits mean stored. Stored data ends on a
        // byte boundary, so each block header can take a whole byte.
        out += char(last ? 1 : 0);
        out += char(length & 0xFF);
        out += char(length >> 8);
        // Deflate wants the length repeated as its complement, low byte first like the length
        // itself.
        out += char(~length & 0xFF);
        out += char((~length >> 8) & 0xFF);
        out += raw.substr(offset, length);
        offset += length;
    } while (offset < raw.size());
    // Adler-32 of the uncompressed bytes: the single byte 0x61 gives a = 98 and b = 98. The start
    // value 1 makes the length count even for zero bytes.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char byte : raw) {
        a = (a + std::uint8_t(byte)) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(out, (b << 16) | a);
    return out;
}

} // namespace

bool SampleFiles::writeFile(const std::filesystem::path &path, std::string_view bytes,
                            std::string &error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so the check below also sees an error that shows up only then,
    // besides a failed open or write.
    out.close();
    if (!out) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

bool SampleFiles::writePng(const std::filesystem::path &path, int width, int height,
                           std::string &error)
{
    // Each channel falls between 64 and 223, which stands out from the white background. The same
    // name gives the same colour under one standard library; std::hash may differ in another.
    const std::size_t hash = std::hash<std::string>()(path.filename().string());
    const std::uint8_t red = std::uint8_t(64 + hash % 160);
    const std::uint8_t green = std::uint8_t(64 + (hash >> 8) % 160);
    const std::uint8_t blue = std::uint8_t(64 + (hash >> 16) % 160);
    std::string raw;
    // A row takes one filter byte and three bytes per pixel: 301 bytes at width 100.
    raw.reserve(std::size_t(height) * (1 + 3 * std::size_t(width)));
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // filter: none
        for (int x = 0; x < width; ++x) {
            const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            // Stripes cover rows 8 to 15, 32 to 39 and so on.
            const bool stripe = (y / 8) % 3 == 1 && x > 8 && x < width - 8;
            if (frame || stripe) {
                raw += char(red);
                raw += char(green);
                raw += char(blue);
            } else {
                raw.append(3, char(0xFF));
            }
        }
    }
    std::string header;
    appendBigEndian(header, std::uint32_t(width));
    appendBigEndian(header, std::uint32_t(height));
    header += "\x08\x02"; // 8 bits, RGB
    header.append(3, '\0'); // deflate, adaptive filters, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlibStored(raw));
    appendChunk(png, "IEND", {});
    return writeFile(path, png, error);
}

bool SampleFiles::writePdf(const std::filesystem::path &path, std::string_view title,
                           std::string &error)
{
    std::string safeTitle;
    for (const char c : title) {
        // Parentheses and the backslash are syntax within a PDF string. Dropping them, along with
        // non-ASCII bytes, makes escaping unnecessary.
        if (c >= 0x20 && c < 0x7F && c != '(' && c != ')' && c != '\\')
            safeTitle += c;
    }
    const std::string content = "BT /F1 18 Tf 72 720 Td (" + safeTitle
        + ") Tj ET\n"
          "0.5 w 72 700 m 540 700 l S\n";
    // The position sets the object number: the first entry is object 1. References such as 4 0 R
    // rely on this order.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        std::string number = std::to_string(offset);
        // An entry must be exactly 20 bytes, including the space before the newline. The first
        // object starts at byte 9, right after the header line, and gives 0000000009.
        pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1)
        + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return writeFile(path, pdf, error);
}

} // namespace jurnith
