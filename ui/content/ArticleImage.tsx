/**
 * An article's picture. The size is declared so the page keeps the picture's place before it
 * loads (and keeps it when it never does); `/media/…` sources are sent to the service origin by
 * the frame's media rewriting.
 */
export function ArticleImage({ src, alt }: { src: string; alt: string }) {
  if (!src) return null;
  return <img className="artikel-gambar" src={src} alt={alt} width={1440} height={1050} loading="lazy" decoding="async" />;
}
