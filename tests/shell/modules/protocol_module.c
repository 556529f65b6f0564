/* A test editor module that speaks the whole protocol. Its replies come from a side file beside
   the library, "<library>.reply": one line per command, "<command><TAB><reply>", where "\n",
   "\r" and "\\" in the reply stand for a line feed, a carriage return and a backslash, and the
   reply "<null>" returns no block at all. A line "<command>:<editor name>" answers that editor
   before the command's own line does. A command without a line answers "EC0x0:". Every
   request is appended to "<library>.log" as one line "command|project|editor|parameter", with
   "(null)" for a field left null. */
#define _GNU_SOURCE
#include "shell/EditorModuleRequest.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Anything of the library's own, to find the file it was mapped from. */
static const char anchor = 0;

/* The path of the file the library was mapped from, as the kernel names it (the loader may have
   been given another name for it, such as an open descriptor); null when not found. */
static char* OwnPath(void)
{
    FILE* maps = fopen("/proc/self/maps", "r");
    if (!maps)
        return NULL;
    char line[4096];
    char* found = NULL;
    const uintptr_t at = (uintptr_t)&anchor;
    while (!found && fgets(line, sizeof line, maps)) {
        unsigned long start = 0, end = 0;
        int pathAt = 0;
        if (sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &pathAt) < 2 || pathAt == 0)
            continue;
        if (at < start || at >= end || line[pathAt] != '/')
            continue;
        line[strcspn(line, "\n")] = '\0';
        found = strdup(line + pathAt);
    }
    fclose(maps);
    return found;
}

static const char* Field(const char* text)
{
    return text ? text : "(null)";
}

/* The whole side file, zero-terminated; null when missing. */
static char* ReadSideFile(const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return NULL;
    size_t size = 0, capacity = 256;
    char* text = malloc(capacity);
    int c;
    while (text && (c = fgetc(f)) != EOF) {
        if (size + 1 == capacity) {
            char* grown = realloc(text, capacity *= 2);
            if (!grown) {
                free(text);
                text = NULL;
                break;
            }
            text = grown;
        }
        text[size++] = (char)c;
    }
    fclose(f);
    if (text)
        text[size] = '\0';
    return text;
}

/* The reply line of the key, unescaped into a fresh text. Sets *found when there is a line, and
   *none for "<null>". */
static char* FindReply(const char* file, const char* command, int* found, int* none)
{
    size_t length = strlen(command);
    const char* line = file;
    *found = 0;
    *none = 0;
    while (line && *line) {
        const char* end = strchr(line, '\n');
        size_t size = end ? (size_t)(end - line) : strlen(line);
        if (size > length && strncmp(line, command, length) == 0 && line[length] == '\t') {
            const char* from = line + length + 1;
            *found = 1;
            size_t count = size - length - 1;
            if (count == 6 && strncmp(from, "<null>", 6) == 0) {
                *none = 1;
                return NULL;
            }
            char* reply = malloc(count + 1);
            size_t n = 0;
            for (size_t i = 0; reply && i < count; ++i) {
                char ch = from[i];
                if (ch == '\\' && i + 1 < count) {
                    char next = from[++i];
                    ch = next == 'n' ? '\n' : next == 'r' ? '\r' : next;
                }
                reply[n++] = ch;
            }
            if (reply)
                reply[n] = '\0';
            return reply;
        }
        line = end ? end + 1 : NULL;
    }
    return NULL;
}

char* Invoke(InvokeRequest* request)
{
    char* self = request ? OwnPath() : NULL;
    if (!self)
        return NULL;
    size_t base = strlen(self);
    char* side = malloc(base + 7);
    if (!side) {
        free(self);
        return NULL;
    }
    memcpy(side, self, base);
    free(self);

    memcpy(side + base, ".log", 5);
    FILE* log = fopen(side, "ab");
    if (log) {
        fprintf(log, "%s|%s|%s|%s\n", Field(request->command), Field(request->project_path),
                Field(request->editor_name), Field(request->parameter));
        fclose(log);
    }

    memcpy(side + base, ".reply", 7);
    char* file = ReadSideFile(side);
    free(side);
    int found = 0, none = 0;
    char* text = NULL;
    if (request->command && request->editor_name) {
        size_t command = strlen(request->command), name = strlen(request->editor_name);
        char* key = malloc(command + name + 2);
        if (key) {
            memcpy(key, request->command, command);
            key[command] = ':';
            memcpy(key + command + 1, request->editor_name, name + 1);
            text = FindReply(file ? file : "", key, &found, &none);
            free(key);
        }
    }
    if (!found)
        text = FindReply(file ? file : "", Field(request->command), &found, &none);
    if (!found) {
        text = malloc(7);
        if (text)
            memcpy(text, "EC0x0:", 7);
    }
    free(file);
    if (none || !text)
        return NULL;

    size_t size = strlen(text) + 1;
    char* block = request->allocator ? (char*)request->allocator(size) : NULL;
    if (block)
        memcpy(block, text, size);
    free(text);
    return block;
}
