/** Stands in for a screen that is planned but not built yet: the address is valid, the page is not there. */
export function ComingSoonPage() {
  return (
    <section className="not-found" role="status">
      <h1>Segera hadir</h1>
      <p className="lede">Halaman ini sedang disiapkan dan akan tersedia di versi berikutnya.</p>
      <a className="btn primary" href="#/">
        Kembali ke beranda
      </a>
    </section>
  );
}
