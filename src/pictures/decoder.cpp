// The picture decoder: a run-length coded rectangle in the layout of the
// four-colour graphics memory, drawn straight into the emulated memory, as if
// one byte at a time (runs go in as whole pieces of a line). The body's header:
//   0 length word L (the coded data ends before index L - 8)
//   2 background colour byte   4 palette byte
//   6 doubling word            8 start offset S
//  10 end offset E            12 width W in video bytes
//  16 the coded data: control byte c < 128 is followed by c + 1 literal bytes,
//     c >= 128 by one byte drawn c - 127 times.
// Lines of the even half are drawn from S while below E, then the lines of the
// odd half from S + 8192 while below E + 8192.
#include <algorithm>
#include <array>

#include "core/decode_memo.h"
#include "pictures/pictures.h"
#include "platform/screen.h"

namespace yarn {
namespace {

// Doubling widens every pixel: p0 p1 p2 p3 becomes p0 p0 p1 p1, p2 p2 p3 p3,
// the two video bytes packed high then low.
constexpr std::array<uint16_t, 256> MakeDoubledBytes() {
  std::array<uint16_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    uint16_t out = 0;
    for (int p = 3; p >= 0; --p) {
      const int pixel = (b >> (2 * p)) & 3;
      out = static_cast<uint16_t>((out << 4) | (pixel << 2) | pixel);
    }
    table[static_cast<size_t>(b)] = out;
  }
  return table;
}
constexpr std::array<uint16_t, 256> kDoubled = MakeDoubledBytes();

// The output side of the decoder: where the next byte goes and when the
// rectangle is full. Put returns false once nothing more may be drawn, either
// because the rectangle is full or because the next write would fall outside
// the graphics memory (a malformed body).
class RectangleWriter {
 public:
  RectangleWriter(std::array<uint8_t, kVideoBytes>& video, bool doubling, int start, int end, int width)
      : video_(video),
        doubling_(doubling),
        start_(start),
        end_(end),
        width_(width),
        pos_(start - 1),
        left_(width) {}

  bool Put(uint8_t data) {
    ++pos_;
    if (left_ <= 0 && !NextLine()) return false;
    if (doubling_) {
      if (pos_ < 0 || pos_ + 1 >= kVideoBytes) return false;
      const uint16_t wide = kDoubled[data];
      video_[static_cast<size_t>(pos_)] = static_cast<uint8_t>(wide >> 8);
      ++pos_;
      video_[static_cast<size_t>(pos_)] = static_cast<uint8_t>(wide & 0xFF);
      left_ -= 2;
    } else {
      if (pos_ < 0 || pos_ >= kVideoBytes) return false;
      video_[static_cast<size_t>(pos_)] = data;
      left_ -= 1;
    }
    return true;
  }

  // Draws `count` bytes, from `data` or, when that is null, `value` again and
  // again, exactly as `count` calls of Put would; the pieces that stay inside
  // a line and the memory go in at once. False once nothing more may be drawn.
  bool PutRun(const uint8_t* data, uint8_t value, int count) {
    const uint16_t repeated = kDoubled[value];
    while (count > 0) {
      if (doubling_ && left_ > 0) {
        // Each Put takes two of the line's bytes; the last may take one more.
        const int k = std::min(count, (left_ + 1) / 2);
        if (pos_ + 1 >= 0 && pos_ + 2 * k < kVideoBytes) {
          uint8_t* to = video_.data() + pos_ + 1;
          if (data != nullptr) {
            for (int j = 0; j < k; ++j) {
              const uint16_t wide = kDoubled[data[j]];
              to[2 * j] = static_cast<uint8_t>(wide >> 8);
              to[2 * j + 1] = static_cast<uint8_t>(wide & 0xFF);
            }
            data += k;
          } else {
            const auto high = static_cast<uint8_t>(repeated >> 8);
            const auto low = static_cast<uint8_t>(repeated & 0xFF);
            for (int j = 0; j < k; ++j) {
              to[2 * j] = high;
              to[2 * j + 1] = low;
            }
          }
          pos_ += 2 * k;
          left_ -= 2 * k;
          count -= k;
          continue;
        }
      }
      if (!Put(data != nullptr ? *data++ : value)) return false;
      --count;
    }
    return true;
  }

 private:
  // The position has just passed the line's last byte. With doubling and an
  // odd width a line takes one byte more than W, and the next line then
  // starts one byte further right, as the step back by W implies.
  bool NextLine() {
    pos_ += kLineBytes - width_;
    left_ = width_;
    const int limit = pos_ > kOddHalf ? end_ + kOddHalf : end_;
    if (pos_ < limit) return true;
    if (secondHalf_) return false;  // the rectangle is full
    secondHalf_ = true;
    pos_ = start_ + kOddHalf;
    return true;
  }

  std::array<uint8_t, kVideoBytes>& video_;
  const bool doubling_;
  const int start_;
  const int end_;
  const int width_;
  int pos_;
  int left_;
  bool secondHalf_ = false;
};

uint16_t WordAt(std::span<const uint8_t> body, size_t index) {
  return static_cast<uint16_t>(body[index] | (body[index + 1] << 8));
}

// Reads the coded runs after the header and hands each to `put` as
// (literal bytes or null, repeated value, count); stops at the length word's
// limit, at the body's end or when `put` refuses a run. Returns how many of
// the body's first bytes it read (the header's among them).
template <typename Put>
size_t DecodeBody(std::span<const uint8_t> body, uint32_t limit, Put put) {
  const uint8_t* data = body.data();
  const size_t size = body.size();
  size_t i = kPictureBodyHeaderBytes;
  while (i < size) {
    const uint8_t c = data[i++];
    if (i > limit) break;
    if (c < 128) {
      // A literal run is not held to the length word, only to the body.
      const int n = static_cast<int>(std::min<size_t>(c + 1u, size - i));
      if (!put(data + i, 0, n) || n < c + 1) return i + static_cast<size_t>(n);
      i += static_cast<size_t>(n);
    } else {
      if (i >= size) break;
      if (!put(nullptr, data[i++], c - 127)) break;
    }
  }
  return i;
}

// With doubling every coded byte becomes two video bytes.
void DecodeDoubled(std::span<const uint8_t> body, uint32_t limit, std::array<uint8_t, kVideoBytes>& video) {
  RectangleWriter out(video, true, WordAt(body, 8), WordAt(body, 10), WordAt(body, 12));
  DecodeBody(body, limit,
             [&out](const uint8_t* literal, uint8_t value, int n) { return out.PutRun(literal, value, n); });
}

// Without doubling a run goes into the memory in pieces, each as much of it
// as the line, the memory and the run allow, drawn exactly as RectangleWriter
// would draw it byte by byte: `next` is where its next byte goes. With
// `kRecording` it tells a recording the pieces it wrote (a separate
// instance, so that the plain decode stays as tight as it was).
template <bool kRecording>
class RunWriter {
 public:
  RunWriter(int start, int end, int width, DecodeMemo::Recording* recording)
      : start_(start), end_(end), width_(width), next_(start), left_(width), recording_(recording) {}

  // Tells the recording the piece being drawn, once the decode is over.
  void Finish() {
    if constexpr (kRecording) {
      if (pieceStart_ >= 0) recording_->Add(pieceStart_, next_ - pieceStart_);
      pieceStart_ = -1;
    }
  }

  // Draws `count` bytes, from `data` or, when that is null, `value` again
  // and again; false once nothing more may be drawn.
  bool Draw(uint8_t* video, const uint8_t* data, uint8_t value, int count) {
    while (count > 0) {
      if (room_ == 0 && !NextPiece()) return false;
      const int n = std::min(count, room_);
      uint8_t* to = video + next_;
      if (data != nullptr) {
        for (int k = 0; k < n; ++k) to[k] = data[k];
        data += n;
      } else {
        for (int k = 0; k < n; ++k) to[k] = value;
      }
      next_ += n;
      left_ -= n;
      room_ -= n;
      count -= n;
    }
    return true;
  }

 private:
  // The line or the memory is used up: on to the next line when the line
  // is, and how much may go there; false when nothing may.
  bool NextPiece() {
    // The piece drawn so far is whole: bytes pieceStart_ to next_.
    Finish();
    if (left_ <= 0 && !NextLine()) return false;
    if (next_ < 0 || next_ >= kVideoBytes) return false;
    // A width of none (or less) still draws one byte a line.
    room_ = left_ > 0 ? std::min(left_, kVideoBytes - next_) : 1;
    if constexpr (kRecording) pieceStart_ = next_;
    return true;
  }

  bool NextLine() {
    next_ += kLineBytes - width_;
    left_ = width_;
    const int limit = next_ > kOddHalf ? end_ + kOddHalf : end_;
    if (next_ < limit) return true;
    if (secondHalf_) return false;
    secondHalf_ = true;
    next_ = start_ + kOddHalf;
    return true;
  }

  const int start_;
  const int end_;
  const int width_;
  int next_;
  int left_;
  int room_ = 0;  // bytes that may go from next_ on before NextPiece
  bool secondHalf_ = false;
  DecodeMemo::Recording* recording_;
  int pieceStart_ = -1;  // where the piece being drawn began; -1 for none
};

// Returns how many of the body's first bytes were read; `recording`, when
// not null, is told the pieces written.
template <bool kRecording>
size_t DecodeRuns(std::span<const uint8_t> body, uint32_t limit, std::array<uint8_t, kVideoBytes>& video,
                  DecodeMemo::Recording* recording) {
  RunWriter<kRecording> out(WordAt(body, 8), WordAt(body, 10), WordAt(body, 12), recording);
  uint8_t* memory = video.data();
  const size_t read = DecodeBody(body, limit, [&out, memory](const uint8_t* literal, uint8_t value, int n) {
    return out.Draw(memory, literal, value, n);
  });
  out.Finish();
  return read;
}

}  // namespace

void DecodePicture(std::span<const uint8_t> body, Screen& screen) {
  DecodePicture(body, screen, nullptr);
}

void DecodePicture(std::span<const uint8_t> body, Screen& screen, DecodeMemo* memo) {
  if (body.size() > 2) screen.SetBackground(body[2]);
  if (body.size() > 4) screen.SetPalette(body[4]);
  if (body.size() < kPictureBodyHeaderBytes) return;

  // Unsigned 16-bit, as the length word always was: L of 1 to 7 gives a
  // limit near 65535, and the data then ends with the body.
  const uint32_t limit = static_cast<uint16_t>(WordAt(body, 0) - 8);
  const bool doubling = WordAt(body, 6) != 0;
  if (doubling)
    DecodeDoubled(body, limit, screen.Video());
  else if (memo == nullptr)
    DecodeRuns<false>(body, limit, screen.Video(), nullptr);
  else if (!memo->Replay(body, screen.Video())) {
    DecodeMemo::Recording recording;
    const size_t read = DecodeRuns<true>(body, limit, screen.Video(), &recording);
    memo->Keep(body, read, recording, screen.Video());
  }
  screen.Touch();
}

}  // namespace yarn
