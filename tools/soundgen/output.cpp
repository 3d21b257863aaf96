/*
 * Turns rendered clips into Ogg Vorbis bytes, loudness figures and a PNG contact sheet. encodeOgg
 * and measure each read one clip and return a value, while writeSheet prints the Level stored in
 * each item, so the caller fills that in before drawing. The sheet reaches its clips through
 * pointers, which must be non-null and stay alive for the call. The FFT and colour map serve only
 * the spectrogram.
 */
#include "tools/soundgen/output.h"

#include <cairo.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <stdexcept>

namespace soundgen {

namespace {

// libogg owns the header and body buffers and reuses them, so the bytes are copied out before the
// next stream call.
void appendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

}  // namespace

std::string encodeOgg(const Clip& clip, double quality, int serial) {
  const int channels = clip.stereo() ? 2 : 1;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, kRate, float(quality)) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("vorbis_encode_init_vbr refused the settings");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "lumo-soundgen");
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  std::string out;
  ogg_packet header, comments, codebooks;
  // Vorbis needs its three header packets first, in this order. The flush loop below closes their
  // pages so that audio starts on a fresh one.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) appendPage(out, page);

  const size_t total = clip.frames();
  size_t done = 0;
  bool eos = false;
  // Feeds up to 4096 frames per round, then one round of none: 10000 frames go in as 4096, 4096,
  // 1808 and 0.
  while (!eos) {
    size_t chunk = std::min<size_t>(4096, total - done);
    if (chunk == 0) {
      // A count of zero tells libvorbis that the input has ended, so it releases the remaining
      // blocks and marks the last packet as end of stream.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(chunk));
      std::copy(clip.left.begin() + long(done), clip.left.begin() + long(done + chunk), buf[0]);
      if (channels == 2) std::copy(clip.right.begin() + long(done), clip.right.begin() + long(done + chunk), buf[1]);
      vorbis_analysis_wrote(&vd, int(chunk));
      done += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          appendPage(out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (chunk == 0) eos = true;
  }
  while (ogg_stream_flush(&os, &page) != 0) appendPage(out, page);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// Pools the samples of both channels, so an empty right channel adds nothing. An empty or silent
// clip keeps the default dB figures, because log10 of zero is not finite.
Level measure(const Clip& clip) {
  Level lv;
  lv.seconds = double(clip.frames()) / kRate;
  double peak = 0, sum = 0;
  size_t count = 0;
  for (const Mono* ch : {&clip.left, &clip.right}) {
    for (float s : *ch) {
      peak = std::max(peak, double(std::fabs(s)));
      sum += double(s) * s;
      ++count;
    }
  }
  if (peak > 0) lv.peakDb = 20 * std::log10(peak);
  // The sum holds squares, hence 10 and not 20: a mean square of 0.125 gives about -9 dB.
  if (sum > 0) lv.rmsDb = 10 * std::log10(sum / double(count));
  return lv;
}

namespace {

// In-place radix-2 transform; the size must be a power of two. The result is unscaled, so
// writeSheet divides the magnitudes itself.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the input in bit-reversed order. With n = 8, index 1 swaps with 4 and 3 with 6; the i < j
  // test stops a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    double ang = -2 * kPi / double(len);
    std::complex<double> wl(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (size_t j = 0; j < len / 2; ++j) {
        auto u = a[i + j], v = a[i + j + len / 2] * w;
        a[i + j] = u + v;
        a[i + j + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

// Dark blue through red to yellow-white for the spectrogram.
void heat(double x, double& r, double& g, double& b) {
  x = clamp01(x);
  r = clamp01(x * 2.2);
  g = clamp01(x * 2.2 - 0.9);
  b = clamp01(0.35 + x * 1.2 - std::max(0.0, x * 2.8 - 1.6)) * (x < 0.75 ? 1 : 1.5 * x);
  b = clamp01(b);
}

}  // namespace

bool writeSheet(const std::string& pngPath, const std::vector<SheetItem>& items) {
  const int tileW = 360, waveH = 48, spectrumH = 96, labelH = 30, pad = 6;
  const int tileH = labelH + waveH + spectrumH + pad;
  const int cols = 5;
  const int rows = int((items.size() + cols - 1) / cols);
  // An empty list still gets one row, so the image has a valid height.
  const int width = cols * tileW, height = std::max(1, rows) * tileH;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (size_t idx = 0; idx < items.size(); ++idx) {
    const SheetItem& it = items[idx];
    const Clip& clip = *it.clip;
    // Tiles are 360 by 180 pixels and fill row by row: item 7 lands in column 2 of row 1, at (720,
    // 180).
    double x0 = double(idx % cols) * tileW, y0 = double(idx / cols) * tileH;
    std::string name = it.name;
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    char figures[96];
    std::snprintf(figures, sizeof figures, "%.2fs  peak %.1f  rms %.1f dBFS%s", it.level.seconds, it.level.peakDb,
                  it.level.rmsDb, clip.stereo() ? "  stereo" : "");
    cairo_set_font_size(cr, 11);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.9);
    cairo_move_to(cr, x0 + 4, y0 + 12);
    cairo_show_text(cr, name.c_str());
    cairo_set_source_rgb(cr, it.level.peakDb > -0.5 ? 1.0 : 0.6, 0.75, 0.6);
    cairo_move_to(cr, x0 + 4, y0 + 25);
    cairo_show_text(cr, figures);
    const size_t n = clip.frames();
    if (n == 0) continue;
    const double plotW = tileW - 8;
    // Waveform: min/max per column, with the -3 dBFS lines.
    double wy = y0 + labelH + waveH / 2.0;
    cairo_set_source_rgb(cr, 0.18, 0.18, 0.22);
    cairo_rectangle(cr, x0 + 4, y0 + labelH, plotW, waveH);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.4, 0.85, 0.5);
    for (int c = 0; c < int(plotW); ++c) {
      // Each column covers at least one sample, so a clip with fewer frames than the 352 columns
      // still draws in all of them.
      size_t a = size_t(double(c) / plotW * double(n)), b = std::max(a + 1, size_t(double(c + 1) / plotW * double(n)));
      float lo = 0, hi = 0;
      for (size_t i = a; i < b && i < n; ++i) {
        lo = std::min(lo, clip.left[i]);
        hi = std::max(hi, clip.left[i]);
      }
      // Image y grows downwards, so the high value is subtracted. The extra 0.5 leaves a short
      // visible mark where the column is silent.
      cairo_move_to(cr, x0 + 4 + c + 0.5, wy - hi * waveH / 2);
      cairo_line_to(cr, x0 + 4 + c + 0.5, wy - lo * waveH / 2 + 0.5);
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Spectrogram up to 11 kHz, log magnitude over 70 dB.
    const int fftN = 1024;
    const int cw = int(plotW);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Pending cairo drawing must reach the pixels before they are written directly, and mark_dirty
    // afterwards tells cairo that they changed.
    cairo_surface_flush(surface);
    std::vector<std::complex<double>> buf(fftN);
    for (int c = 0; c < cw; ++c) {
      long centre = long(double(c) / cw * double(n));
      for (int k = 0; k < fftN; ++k) {
        long i = centre + k - fftN / 2;
        double s = (i >= 0 && size_t(i) < n) ? clip.left[size_t(i)] : 0.0;
        // Hann window. It averages about one half, so a full-scale sine peaks near fftN / 4, and
        // dividing by that below puts it near 0 dB.
        double w = 0.5 - 0.5 * std::cos(2 * kPi * k / (fftN - 1));
        buf[size_t(k)] = s * w;
      }
      fft(buf);
      for (int r = 0; r < spectrumH; ++r) {
        double hz = 11000.0 * double(spectrumH - 1 - r) / spectrumH;
        int bin = std::clamp(int(hz / kRate * fftN), 0, fftN / 2 - 1);
        double mag = std::abs(buf[size_t(bin)]) / (fftN / 4.0);
        double db = 20 * std::log10(mag + 1e-9);
        double rr, gg, bb;
        // Maps -70..0 dB to 0..1, so -35 dB lands at 0.5; heat clamps what falls outside.
        heat((db + 70) / 70, rr, gg, bb);
        int px = int(x0) + 4 + c, py = int(y0) + labelH + waveH + r;
        unsigned char* p = data + py * stride + px * 4;
        p[0] = (unsigned char)(bb * 255);
        p[1] = (unsigned char)(gg * 255);
        p[2] = (unsigned char)(rr * 255);
      }
    }
    cairo_surface_mark_dirty(surface);
  }
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace soundgen
