/* The least work that finding icons in a program file can take: for each PE
 * file named, its headers and section table read with positioned reads, then
 * every byte of its .rsrc section read into memory and touched. Files that
 * are not PE files are passed over. The peer that bench/peers.sh measures
 * `pictaro-cli count` and `extract -o` against.
 *   rsrc_sections FILE...     prints files read, sections and bytes
 */
#define _FILE_OFFSET_BITS 64
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static uint32_t le16(const unsigned char *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
static uint32_t le32(const unsigned char *p) { return le16(p) | le16(p + 2) << 16; }

static int full_read(int fd, void *buffer, size_t size, off_t at)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(fd, (char *)buffer + done, size - done, at + (off_t)done);
        if (got <= 0)
            return 0;
        done += (size_t)got;
    }
    return 1;
}

int main(int argc, char **argv)
{
    unsigned long files = 0, sections = 0;
    unsigned long long bytes = 0;
    unsigned char sum = 0;
    unsigned char *buffer = NULL;
    size_t capacity = 0;
    for (int i = 1; i < argc; ++i) {
        const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        unsigned char dos[64], pe[24], table[40 * 96];
        if (full_read(fd, dos, sizeof dos, 0) && dos[0] == 'M' && dos[1] == 'Z') {
            const off_t at = le32(dos + 0x3C);
            if (full_read(fd, pe, sizeof pe, at) && memcmp(pe, "PE\0\0", 4) == 0) {
                ++files;
                const uint32_t count = le16(pe + 6) < 96 ? le16(pe + 6) : 96;
                const off_t first = at + 24 + le16(pe + 20);
                if (full_read(fd, table, 40 * count, first)) {
                    for (uint32_t s = 0; s < count; ++s) {
                        const unsigned char *section = table + 40 * s;
                        if (memcmp(section, ".rsrc", 6) != 0)
                            continue;
                        const size_t size = le32(section + 16);
                        if (size > capacity) {
                            free(buffer);
                            capacity = size;
                            buffer = malloc(capacity);
                            if (!buffer)
                                return 1;
                        }
                        if (!full_read(fd, buffer, size, le32(section + 20)))
                            continue;
                        for (size_t b = 0; b < size; b += 64)
                            sum ^= buffer[b];
                        ++sections;
                        bytes += size;
                    }
                }
            }
        }
        close(fd);
    }
    free(buffer);
    printf("%lu PE files, %lu .rsrc sections, %llu bytes (%u)\n", files, sections, bytes, sum);
    return 0;
}
