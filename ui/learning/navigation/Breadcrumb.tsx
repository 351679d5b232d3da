import { ChevronRight, House } from 'lucide-react';
import { Fragment } from 'react';
import { Link } from 'react-router';

export interface BreadcrumbItem {
  label: string;
  path?: string;
}

/** Home first, then each item; the last item (or one without a path) is the current page. */
export function Breadcrumb({ items }: { items: BreadcrumbItem[] }) {
  return (
    <nav aria-label="Breadcrumb" className="breadcrumb">
      <ol>
        <li>
          <Link to="/">
            <House size={14} aria-hidden="true" /> Beranda
          </Link>
        </li>
        {items.map((item, index) => {
          const current = index === items.length - 1 || !item.path;
          return (
            <Fragment key={`${index}-${item.label}`}>
              <li aria-hidden="true" className="breadcrumb-separator">
                <ChevronRight size={14} />
              </li>
              <li>
                {current ? (
                  <strong aria-current="page">{item.label}</strong>
                ) : (
                  <Link to={item.path!}>{item.label}</Link>
                )}
              </li>
            </Fragment>
          );
        })}
      </ol>
    </nav>
  );
}
