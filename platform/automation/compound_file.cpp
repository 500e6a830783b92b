/*
 * Builds a compound file in memory that holds one named stream, through libgsf's MS-OLE writer
 * over a memory output, and returns its bytes. Each libgsf object sits in a unique_ptr that drops
 * its reference when the scope ends.
 */
#include "platform/automation/compound_file.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <memory>

namespace xls {

namespace {

struct Unref {
  void operator()(void* object) const { g_object_unref(object); }
};
template <typename T>
using GsfPointer = std::unique_ptr<T, Unref>;

}  // namespace

std::optional<std::string> CompoundFileWithStream(const std::string& streamName, const std::string& content) {
  // gsf_init runs once, on the first call, as the initializer of this static.
  static const bool initialised = (gsf_init(), true);
  static_cast<void>(initialised);
  const GsfPointer<GsfOutput> sink(gsf_output_memory_new());
  const GsfPointer<GsfOutfile> container(gsf_outfile_msole_new(sink.get()));
  if (container == nullptr) return std::nullopt;
  bool written;
  {
    // The inner scope releases the stream before the container is closed.
    const GsfPointer<GsfOutput> stream(gsf_outfile_new_child(container.get(), streamName.c_str(), FALSE));
    written = stream != nullptr &&
              gsf_output_write(stream.get(), content.size(), reinterpret_cast<const guint8*>(content.data())) &&
              gsf_output_close(stream.get());
  }
  // The container is closed even when the stream failed. The close stands first so that && does
  // not skip it.
  written = gsf_output_close(GSF_OUTPUT(container.get())) && written;
  if (!written) return std::nullopt;
  const auto* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
  // The bytes are copied out before the sink's reference is dropped at return.
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(gsf_output_size(sink.get())));
}

}  // namespace xls
