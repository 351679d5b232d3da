// Writes the seed content of the service: service/seed/v<N>/*.json.
// Usage: node generate.mjs   (from tools/seed/, after npm ci)
import { mkdir, writeFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { buildSeed, SEED_VERSION } from './seed.mjs';

const outDir = fileURLToPath(new URL(`../../service/seed/v${SEED_VERSION}/`, import.meta.url));

const files = buildSeed();
await mkdir(outDir, { recursive: true });
for (const [name, content] of Object.entries(files)) {
  await writeFile(outDir + name, content);
}
console.log(`seed v${SEED_VERSION}: ${Object.keys(files).length} files in ${outDir}`);
