export function FullPageLoader() {
  return (
    <div className="full-page-loader" role="status">
      <span className="full-page-brand">Lumra</span>
      <span className="spinner" aria-hidden="true" />
      <span>Memuat…</span>
    </div>
  );
}
