#pragma once

#include <cstddef>
#include <cstdint>

// Undoing PNG row filters and turning reconstructed rows into Qt's 32-bit
// premultiplied pixels, for 8-bit samples of 3 (RGB) or 4 (RGBA) bytes. The
// filters also take pixels of 1 and 2 bytes (and of 6 and 8, a byte at a
// time).
namespace quibbet::PngUnfilter {

// Bytes past the end of a row that the functions below may read or write:
// a three-byte pixel is moved as four.
inline constexpr std::size_t kRowSlack = 16;

// Reconstructs one row: `filtered` holds the row's filter type (0 to 4)
// followed by `rowBytes` filtered bytes, `previous` the reconstructed row
// above (zeros for the first row). The result goes to `row`, which must not
// overlap either input. `filtered` and `row` need kRowSlack bytes beyond the
// row. False for an unknown filter type.
bool reconstructRow(const std::uint8_t* filtered, const std::uint8_t* previous, std::uint8_t* row,
                    std::size_t rowBytes, int bytesPerPixel);

// Reconstructs two consecutive rows at once when both use the Paeth filter,
// the commonest and slowest one: `filtered` is the first row's type byte
// with its bytes, directly followed by the second row's. `row` and `nextRow`
// get the two rows (with kRowSlack each). False, with nothing written, when
// the two rows are not both Paeth rows; they then go one at a time.
bool reconstructPaethPair(const std::uint8_t* filtered, const std::uint8_t* previous,
                          std::uint8_t* row, std::uint8_t* nextRow, std::size_t rowBytes,
                          int bytesPerPixel);

// Reconstructs four consecutive rows at once when all four use the Paeth
// filter or all four the Average one, each a chain from pixel to pixel that
// then runs beside the others: `rows` gets the four rows (with kRowSlack
// each). False, with nothing written, for any other run of rows.
bool reconstructFourRows(const std::uint8_t* filtered, const std::uint8_t* previous,
                         std::uint8_t* const rows[4], std::size_t rowBytes, int bytesPerPixel);

// Writes `width` pixels of a reconstructed row as 0xAARRGGBB words with the
// colours multiplied by alpha as Qt rounds it; opaque for three-byte pixels.
void rowToPremultipliedArgb(const std::uint8_t* row, std::uint32_t* out, std::size_t width,
                            int bytesPerPixel);

} // namespace quibbet::PngUnfilter
