#include "ArrowBuild.h"

#include <utility>

namespace tavelnor::arrow {

namespace {

// What one handed-over array owns: the pointers its struct points at, its children's and its
// dictionary's structs (which a consumer may move out and release on their own), and a share
// of the chunk's buffers.
struct ArrayOwner
{
    std::shared_ptr<const void> keep;
    std::vector<const void *> buffers;
    std::vector<ArrowArray> children;
    std::vector<ArrowArray *> childPointers;
    ArrowArray dictionary{};
};

void releaseArray(ArrowArray *array)
{
    auto *owner = static_cast<ArrayOwner *>(array->private_data);
    for (ArrowArray &child : owner->children) {
        if (child.release)
            child.release(&child);
    }
    if (owner->dictionary.release)
        owner->dictionary.release(&owner->dictionary);
    delete owner;
    array->release = nullptr;
}

struct SchemaOwner
{
    std::string format;
    std::string name;
    std::vector<ArrowSchema> children;
    std::vector<ArrowSchema *> childPointers;
    ArrowSchema dictionary{};
};

void releaseSchema(ArrowSchema *schema)
{
    auto *owner = static_cast<SchemaOwner *>(schema->private_data);
    for (ArrowSchema &child : owner->children) {
        if (child.release)
            child.release(&child);
    }
    if (owner->dictionary.release)
        owner->dictionary.release(&owner->dictionary);
    delete owner;
    schema->release = nullptr;
}

} // namespace

void exportArray(ArraySpec spec, std::shared_ptr<const void> keep, ArrowArray *out)
{
    auto owner = std::make_unique<ArrayOwner>();
    owner->keep = keep;
    owner->buffers = std::move(spec.buffers);
    owner->children.resize(spec.children.size());
    for (std::size_t i = 0; i < spec.children.size(); ++i) {
        exportArray(std::move(spec.children[i]), keep, &owner->children[i]);
        owner->childPointers.push_back(&owner->children[i]);
    }
    if (!spec.dictionary.empty())
        exportArray(std::move(spec.dictionary.front()), keep, &owner->dictionary);
    *out = ArrowArray{spec.length,
                      spec.nulls,
                      0,
                      std::int64_t(owner->buffers.size()),
                      std::int64_t(owner->children.size()),
                      owner->buffers.data(),
                      owner->childPointers.data(),
                      spec.dictionary.empty() ? nullptr : &owner->dictionary,
                      releaseArray,
                      owner.get()};
    owner.release();
}

void exportSchema(const SchemaSpec &spec, ArrowSchema *out)
{
    auto owner = std::make_unique<SchemaOwner>();
    owner->format = spec.format;
    owner->name = spec.name;
    owner->children.resize(spec.children.size());
    for (std::size_t i = 0; i < spec.children.size(); ++i) {
        exportSchema(spec.children[i], &owner->children[i]);
        owner->childPointers.push_back(&owner->children[i]);
    }
    if (!spec.dictionary.empty())
        exportSchema(spec.dictionary.front(), &owner->dictionary);
    *out = ArrowSchema{owner->format.c_str(),
                       owner->name.c_str(),
                       nullptr,
                       spec.nullable ? ARROW_FLAG_NULLABLE : 0,
                       std::int64_t(owner->children.size()),
                       owner->childPointers.data(),
                       spec.dictionary.empty() ? nullptr : &owner->dictionary,
                       releaseSchema,
                       owner.get()};
    owner.release();
}

} // namespace tavelnor::arrow
