import { brotliCompressSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { contentSecurityPolicy, readBuildSettings } from './buildSettings.ts';

// Writes the page security policy into the start page.
function startPagePolicy(apiBase: string): Plugin {
  return {
    name: 'lumra-start-page-policy',
    transformIndexHtml: (html) => html.replace('%LUMRA_CSP%', contentSecurityPolicy(apiBase)),
  };
}

// The web view reads WOFF2, so KaTeX's fonts ship in that form only (its style sheet also names
// WOFF and TrueType copies, about 800 KB the window would embed and never load).
function katexWoff2Only(): Plugin {
  return {
    name: 'lumra-katex-woff2-only',
    enforce: 'pre',
    transform(code, id) {
      if (!/katex(\.min)?\.css$/.test(id.split('?')[0])) return null;
      return code.replace(/,\s*url\([^)]*\.(?:woff|ttf)\)\s*format\("(?:woff|truetype)"\)/g, '');
    },
  };
}

// The practice-set records carry each puzzle's model for the generator's answer checks; the
// pages never read it, so it stays out of the bundle.
function practiceRecordsWithoutModels(): Plugin {
  return {
    name: 'lumra-practice-records-without-models',
    enforce: 'pre',
    transform(code, id) {
      if (!/practice-sets\/data\/[a-z_]+\.json$/.test(id.split('?')[0])) return null;
      const record = JSON.parse(code) as { soal: { model?: unknown }[] };
      for (const question of record.soal) delete question.model;
      return JSON.stringify(record);
    },
  };
}

// Prints the script bundle's size as shipped: uncompressed and Brotli-compressed
// (the executable stores every asset Brotli-compressed).
function bundleSizeReport(): Plugin {
  let outDir = 'dist';
  return {
    name: 'lumra-bundle-size',
    apply: 'build',
    configResolved(config) {
      outDir = config.build.outDir;
    },
    writeBundle(_options, bundle) {
      for (const file of Object.values(bundle)) {
        if (file.type !== 'chunk' && !file.fileName.endsWith('.css')) continue;
        const bytes = readFileSync(join(outDir, file.fileName));
        const kb = (n: number) => `${(n / 1024).toFixed(1)} KB`;
        console.log(`lumra bundle ${file.fileName}: ${kb(bytes.length)} uncompressed, ${kb(brotliCompressSync(bytes).length)} brotli`);
      }
    },
  };
}

export default defineConfig(({ mode }) => {
  const settings = readBuildSettings(process.env, mode);
  return {
    base: '/',
    plugins: [react(), katexWoff2Only(), practiceRecordsWithoutModels(), startPagePolicy(settings.apiBase), bundleSizeReport()],
    define: {
      __LUMRA_API_BASE__: JSON.stringify(settings.apiBase),
      __LUMRA_GOOGLE_CLIENT_ID__: JSON.stringify(settings.googleClientId),
    },
    build: {
      outDir: process.env.LUMRA_UI_OUT_DIR || 'dist',
      emptyOutDir: true,
      cssCodeSplit: false,
      // Every asset is a file of its own: the page policy refuses `data:` fonts, and inlining would hide one.
      assetsInlineLimit: 0,
      modulePreload: false,
      reportCompressedSize: false,
      rolldownOptions: {
        output: {
          // The shell serves exactly one script bundle: dynamic imports stay inside it.
          inlineDynamicImports: true,
          // One style sheet named like the bundle; fonts keep their family names.
          assetFileNames: (asset: { names?: string[] }) =>
            (asset.names ?? []).some((name) => name.endsWith('.css'))
              ? 'assets/index-[hash][extname]'
              : 'assets/[name]-[hash][extname]',
        },
      },
    },
    test: {
      environment: 'jsdom',
      globals: true,
      setupFiles: ['./vitest.setup.ts'],
      include: ['{foundation,learning,content}/**/*.test.{ts,tsx}', '*.test.ts'],
      restoreMocks: true,
      // Under ctest the suite shares the machine with the native tests; a whole screen flow may
      // take several seconds there without anything being wrong.
      testTimeout: 30000,
    },
  };
});
