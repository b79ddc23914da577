#include "KPLModuleGuard.h"

#include <cstdlib>
#include <string>

#include <gio/gio.h>

#ifdef TAV_FULLY_STATIC
// The program is linked with --wrap=dlopen: every dlopen lands here. A file
// is refused, so a library that wants a module sees it missing and goes on
// without; dlopen(NULL), the program itself, still works.
extern "C" void *__real_dlopen(const char *file, int flags);
extern "C" void *__wrap_dlopen(const char *file, int flags)
{
    return file ? nullptr : __real_dlopen(nullptr, flags);
}
#endif

bool KPLIsFullyStatic()
{
#ifdef TAV_FULLY_STATIC
    return true;
#else
    return false;
#endif
}

void KPLKeepHostModulesOut()
{
    if (!KPLIsFullyStatic())
        return;
    // The toolkit's OpenGL probe makes its GL loader open the host's driver,
    // which no guard can turn away cleanly: it ends the program instead.
    setenv("GDK_GL", "disable", 1);
    // Not a directory: no extension is looked for.
    setenv("GIO_MODULE_DIR", "/dev/null", 1);
    unsetenv("GIO_EXTRA_MODULES");
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    unsetenv("GTK_MODULES");
    unsetenv("GTK3_MODULES");
    unsetenv("GTK_PATH");
    // Empty module lists: only the built-in input methods and picture
    // loaders are known.
    setenv("GTK_IM_MODULE_FILE", "/dev/null", 1);
    setenv("GDK_PIXBUF_MODULE_FILE", "/dev/null", 1);
    unsetenv("GDK_PIXBUF_MODULEDIR");
}

void KPLUseOwnSchemas(const char *dataPath)
{
    if (!KPLIsFullyStatic() || !dataPath)
        return;
    setenv("GSETTINGS_SCHEMA_DIR", (std::string(dataPath) + "/schemas").c_str(), 1);
}

bool KPLFileChooserAvailable()
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return false;
    GSettingsSchema *schema = g_settings_schema_source_lookup(source, "org.gtk.Settings.FileChooser", TRUE);
    if (!schema)
        return false;
    g_settings_schema_unref(schema);
    return true;
}
